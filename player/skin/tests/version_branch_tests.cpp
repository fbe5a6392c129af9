// The skin's branches by system version on plain top-level windows and real popup menus: the
// caption style stripped on systems of version x.0 (Windows 2000), and on the 9x family the
// popup's background erase swallowed and the system menu left to the system. The cases run with
// the version word injected; copies of this program that the wine prefix pins to Windows 2000
// and to Windows 98 by file name (tools/wine-env) run the cases named *Win2k* and *Win98*, where
// the pinned ones see the system report that version by itself.
#include <gtest/gtest.h>

#include <windows.h>

#include "install_skin_manager.h"
#include "popup_manager_fixture.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manage.h"
#include "win_skin_form.h"
#include "win_skin_pop_menu.h"

namespace skin {
namespace {

using testing::PumpFor;

constexpr DWORD kWin2k = 0x08930005;  // 5.0, build 2195, NT platform
constexpr DWORD kWinXp = 0x0A280105;  // 5.1
constexpr DWORD kWin7 = 0x1DB10106;   // 6.1, wine's default
constexpr DWORD kNt4 = 0x05650004;    // 4.0, NT platform
constexpr DWORD kWin98 = 0xC0000A04;  // 4.10, the 9x family (top bit set)
constexpr char kWindowClass[] = "VersionTestWindow";

bool Is2000(DWORD version) {
    return (version & 0x80000000u) == 0 && (version & 0xFF) == 5 && ((version >> 8) & 0xFF) == 0;
}
bool Is9x(DWORD version) {
    return (version & 0x80000000u) != 0;
}

// A plain top-level window without owner, as the skin's plain-window path takes it.
HWND MakeWindow() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA c{};
        c.lpfnWndProc = DefWindowProcA;
        c.hInstance = GetModuleHandleA(nullptr);
        c.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        c.lpszClassName = kWindowClass;
        RegisterClassA(&c);
        registered = true;
    }
    HWND window = CreateWindowExA(0, kWindowClass, "Versions", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 120, 320, 220,
                                  nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    PumpFor(50);
    return window;
}

class VersionTest : public testing::FreshManagerTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseSkin("FLAT_OTHER"));
        controls_ = skin_.data->SkinControls();
    }
    void TearDown() override {
        delete skinner_;
        if (window_ != nullptr) DestroyWindow(window_);
        PumpFor(20);
        FreshManagerTest::TearDown();
        SetSkinManagerFactory({});
    }
    // The window skinned as a plain window with the version word the skinner is to read.
    void Skin(DWORD version) {
        window_ = MakeWindow();
        skinner_ = new TWinSkinForm(nullptr);
        skinner_->Version = version;
        skinner_->SetWindow(window_, 0, kWindowClassW);
        skinner_->AttachWindow(skin_.data);
        SendMessageW(window_, SKIN_START, 0, kSkinStartDelay);
        PumpFor(50);
    }
    void Release() {
        delete skinner_;
        skinner_ = nullptr;
        DestroyWindow(window_);
        window_ = nullptr;
        skin_.data->SetSkinControls(controls_);
    }
    bool HasCaptionStyle() const { return (GetWindowLongA(window_, GWL_STYLE) & WS_CAPTION) == WS_CAPTION; }
    // The client area's top inside the window: where the skinned frame put it.
    int ClientTop() const {
        RECT w{};
        GetWindowRect(window_, &w);
        POINT origin{0, 0};
        ClientToScreen(window_, &origin);
        return origin.y - w.top;
    }

    static constexpr wchar_t kWindowClassW[] = L"VersionTestWindow";
    TSkinControlTypes controls_ = 0;
    HWND window_ = nullptr;
    TWinSkinForm* skinner_ = nullptr;
};

// ---- Windows 2000: the caption style stripped while skinned ---------------------------------

TEST_F(VersionTest, Win2kStripsTheCaptionStyleWhileSkinnedAndGivesItBack) {
    struct Case {
        const char* name;
        DWORD version;
        bool stripped;
    } const cases[] = {
        {"2000", kWin2k, true},
        {"XP", kWinXp, false},
        {"7", kWin7, false},
        {"NT 4", kNt4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skin(c.version);
        EXPECT_EQ(HasCaptionStyle(), !c.stripped);
        const FormFrameState& f = skinner_->Frame();
        EXPECT_EQ(ClientTop(), f.BorderTop + f.MenuBarHeight) << "the skinned frame either way";
        skinner_->Unskin();
        EXPECT_TRUE(HasCaptionStyle()) << "given back when the skin comes off";
        Release();
    }
}

// Only in the copy pinned to Windows 2000: the skinner reads 5.0 by itself.
TEST_F(VersionTest, Win2kPinnedProgramStripsTheCaptionByItself) {
    const DWORD version = GetVersion();
    if (!Is2000(version)) GTEST_SKIP() << "not pinned to Windows 2000 (version " << std::hex << version << ")";
    Skin(GetVersion());
    EXPECT_EQ(skinner_->Version, version);
    EXPECT_FALSE(HasCaptionStyle());
    EXPECT_TRUE((skinner_->Frame().BorderIcons & fiStripCaption) != 0);
    skinner_->Unskin();
    EXPECT_TRUE(HasCaptionStyle());
}

// ---- Windows 98: the system menu and the popup's background -----------------------------------

TEST_F(VersionTest, Win98LeavesTheSystemMenuToTheSystem) {
    for (DWORD version : {kWin98, kWin7, kNt4}) {
        SCOPED_TRACE(::testing::Message() << std::hex << version);
        skin_.data->SetSkinControls(controls_ | SetBit(xcSystemMenu));
        Skin(version);
        EXPECT_EQ((skin_.data->SkinControls() & SetBit(xcSystemMenu)) != 0, !Is9x(version));
        Release();
    }
}

// A real popup menu, skinned by the manager's hook as it opens: its background erase answers 0
// and stops at the skinner on the 9x family, and 1 on NT. A thread timer finds the open menu.
struct PopupEraseProbe {
    static LRESULT& Seen() {
        static LRESULT seen = -1;
        return seen;
    }
    static bool& Skinned() {
        static bool skinned = false;
        return skinned;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        HWND popup = FindWindowA("#32768", nullptr);
        if (popup == nullptr || !IsWindowVisible(popup)) return;
        Skinned() = SendMessageA(popup, SKIN_QUERY, 0, 0) == 1;
        HDC screen = GetDC(nullptr);
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 40, 40);
        HGDIOBJ old = SelectObject(dc, bitmap);
        Seen() = SendMessageA(popup, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
        ReleaseDC(nullptr, screen);
        EndMenu();
    }
};

void ExpectPopupErase(LRESULT expected) {
    HWND owner = MakeWindow();
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "One");
    AppendMenuA(menu, MF_STRING, 2, "Two");
    PopupEraseProbe::Seen() = -1;
    PopupEraseProbe::Skinned() = false;
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, PopupEraseProbe::Tick);
    SetForegroundWindow(owner);
    TrackPopupMenu(menu, TPM_RIGHTBUTTON, 200, 200, 0, owner, nullptr);
    KillTimer(nullptr, timer);
    DestroyMenu(menu);
    DestroyWindow(owner);
    EXPECT_TRUE(PopupEraseProbe::Skinned()) << "the popup was not skinned";
    EXPECT_EQ(PopupEraseProbe::Seen(), expected);
}

class PopupVersionTest : public testing::PopupManagerTest {
protected:
    void SetUp() override { StartManager("FLAT_OTHER"); }
};

// The popup skinner reads the system's family by itself: in the copy pinned to Windows 98 the
// erase is swallowed, everywhere else it reaches the menu.
TEST_F(PopupVersionTest, Win98PopupBackgroundEraseFollowsTheSystemsFamily) {
    const DWORD version = GetVersion();
    EXPECT_EQ(TWinSkinPopMenu().Version, version);
    ExpectPopupErase(Is9x(version) ? 0 : 1);
}

// Only in the copy pinned to Windows 98: the form skinner reads the 9x family by itself.
TEST_F(VersionTest, Win98PinnedProgramLeavesTheSystemMenuToTheSystem) {
    const DWORD version = GetVersion();
    if (!Is9x(version)) GTEST_SKIP() << "not pinned to Windows 98 (version " << std::hex << version << ")";
    skin_.data->SetSkinControls(controls_ | SetBit(xcSystemMenu));
    Skin(GetVersion());
    EXPECT_EQ(skinner_->Version, version);
    EXPECT_EQ(skin_.data->SkinControls() & SetBit(xcSystemMenu), 0u);
}

}  // namespace
}  // namespace skin
