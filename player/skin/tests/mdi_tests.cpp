// MDI windows under the flat skin with the MDI control buttons, skinned by the real manager and
// form skinner: a plain MDI frame (its procedure calls the system's frame procedure) with a menu
// and an "MDIClient" child, and plain MDI children made through the client. The frame is skinned
// at its activation, each child as it is made. Clicks on the frame's menu bar are real input.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "gui_test_environment.h"
#include "install_skin_manager.h"
#include "mdi_rules.h"
#include "screen_fixture.h"
#include "skin_data.h"
#include "skin_data_fixture.h"
#include "skin_manage.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {
namespace {

using testing::CaptureWindow;
using testing::kRepaintWithFrame;
using testing::PumpFor;
using testing::StreamedSkin;
using testing::StreamTestSkin;

constexpr char kFrameClass[] = "MdiTestFrame";
constexpr char kChildClass[] = "MdiTestChild";
constexpr UINT kFirstChildId = 0xFF00;

// The frame keeps its client in its user data, for the system's frame procedure.
LRESULT CALLBACK FrameProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto client = reinterpret_cast<HWND>(GetWindowLongPtrA(window, GWLP_USERDATA));
    return DefFrameProcA(window, client, msg, wparam, lparam);
}

void RegisterTestClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    WNDCLASSA frame{};
    frame.lpfnWndProc = FrameProc;
    frame.hInstance = GetModuleHandleA(nullptr);
    frame.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    frame.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_APPWORKSPACE + 1);
    frame.lpszClassName = kFrameClass;
    RegisterClassA(&frame);
    WNDCLASSA child = frame;
    child.lpfnWndProc = DefMDIChildProcA;
    child.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    child.lpszClassName = kChildClass;
    RegisterClassA(&child);
}

void SendMouse(DWORD flags) {
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    SendInput(1, &in, sizeof in);
}

// A real left click at a screen point.
void ClickAt(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    SendMouse(MOUSEEVENTF_MOVE);
    PumpFor(100);
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    PumpFor(100);
    SendMouse(MOUSEEVENTF_LEFTUP);
    PumpFor(400);
}

POINT Centre(const SliceRect& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

class MdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        ResetSkinManager();
        InstallSkinManager(MakeFormSkinner);
        skin_ = StreamTestSkin("FLAT_OTHER");
        ASSERT_FALSE(skin_.data->NoSkin);
        manager_ = dynamic_cast<TSkinManage*>(SkinManager());
        ASSERT_NE(manager_, nullptr);
    }
    void TearDown() override {
        if (frame_ != nullptr) DestroyWindow(frame_);
        PumpFor(50);
        skin_ = {};
        ResetSkinManager();
        SetSkinManagerFactory({});
    }

    // The frame with its menu (File, Window) and client, shown and skinned at its activation.
    void MakeFrame() {
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 100, "&Close");
        windowMenu_ = CreatePopupMenu();
        AppendMenuA(windowMenu_, MF_STRING, 200, "&Tile");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu_), "&Window");
        frame_ = CreateWindowExA(0, kFrameClass, "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 120, 100, 520, 400,
                                 nullptr, bar, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(frame_, nullptr);
        CLIENTCREATESTRUCT ccs{windowMenu_, kFirstChildId};
        client_ = CreateWindowExA(0, "MDICLIENT", nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 0, 0, frame_,
                                  nullptr, GetModuleHandleA(nullptr), &ccs);
        ASSERT_NE(client_, nullptr);
        SetWindowLongPtrA(frame_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(client_));
        ShowWindow(frame_, SW_SHOW);
        SetForegroundWindow(frame_);
        SetActiveWindow(frame_);
        PumpFor(300);
        frameSkinner_ = SkinnerOf(frame_);
        ASSERT_NE(frameSkinner_, nullptr) << "the frame was not skinned at its activation";
        ASSERT_EQ(frameSkinner_->FormKind(), fkMdiFrame);
    }

    HWND MakeChild(bool maximized = false) {
        MDICREATESTRUCTA create{};
        create.szClass = kChildClass;
        create.szTitle = "Child";
        create.hOwner = GetModuleHandleA(nullptr);
        create.x = 20;
        create.y = 20;
        create.cx = 220;
        create.cy = 160;
        create.style = maximized ? WS_MAXIMIZE : 0;
        auto child = reinterpret_cast<HWND>(SendMessageA(client_, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&create)));
        PumpFor(300);
        return child;
    }

    TWinSkinForm* SkinnerOf(HWND window) const {
        return dynamic_cast<TWinSkinForm*>(manager_->FindFormSkinner(window));
    }

    // The maximized child's buttons the frame's bar shows, found by their action.
    TWinSysButton* BarButton(int action) const {
        for (TWinSysButton* b : frameSkinner_->MenuBarButtons())
            if (b->Skin->Action == action) return b;
        return nullptr;
    }
    POINT OnScreen(POINT windowPoint) const {
        RECT w{};
        GetWindowRect(frame_, &w);
        return POINT{w.left + windowPoint.x, w.top + windowPoint.y};
    }

    StreamedSkin skin_;
    TSkinManage* manager_ = nullptr;
    HWND frame_ = nullptr;
    HWND client_ = nullptr;
    HMENU windowMenu_ = nullptr;
    TWinSkinForm* frameSkinner_ = nullptr;
};

// ---- the frame's menu bar with a maximized child ------------------------------------------------

TEST_F(MdiTest, MaximizedChildsButtonsAreDrawnAtTheEndOfTheFramesMenuBar) {
    MakeFrame();
    HWND child = MakeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(frameSkinner_->MenuBarButtons().empty()) << "no child is maximized yet";
    EXPECT_FALSE(manager_->MaxMdiChildShown());

    SendMessageA(client_, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(child), 0);
    PumpFor(400);
    ASSERT_TRUE(IsZoomed(child));
    // The frame's menu stays off the window, so the system cannot add the child's buttons to it.
    EXPECT_EQ(GetMenu(frame_), nullptr);
    auto capture = CaptureWindow(frame_, kRepaintWithFrame);
    EXPECT_TRUE(frameSkinner_->Frame().MdiChildMaximized);
    EXPECT_TRUE(manager_->MaxMdiChildShown()) << "the bar tells the manager it shows a maximized child";

    TWinSkinMenu* bar = frameSkinner_->MenuBar();
    ASSERT_NE(bar, nullptr);
    const FormFrameState& f = frameSkinner_->Frame();
    const int size = flatskin::kMdiControls.frameWidth;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TWinSysButton* button = BarButton(7 + i);
        ASSERT_NE(button, nullptr);
        const int x = f.WindowWidth - (size + 4) * (3 - i) - f.BorderRight - flatskin::kMenuBar.left;
        EXPECT_EQ(button->Rect.left, x);
        EXPECT_EQ(button->Rect.top, f.BorderTop + (f.MenuBarHeight - size) / 2);
        EXPECT_GE(button->Rect.top, bar->BarRect.top);
        EXPECT_LE(button->Rect.bottom, bar->BarRect.bottom);
        EXPECT_EQ(capture->At(Centre(button->Rect)), flatskin::kMdiControlsColours[4 * i][flatskin::zone::kCentre]);
    }
    // The menu items still start at the bar's left margin.
    ASSERT_EQ(bar->Buttons.size(), 2u);
    EXPECT_EQ(bar->Buttons[0]->Caption, L"&File");
}

// A real click on each of the bar's child buttons acts on the active child; the bar drops the
// buttons as soon as no child is maximized.
TEST_F(MdiTest, ClickOnAChildButtonInTheBarActsOnTheChild) {
    struct Case {
        const char* name;
        int action;
        bool (*holds)(HWND child);
    };
    const Case cases[] = {
        {"restore", 8, [](HWND c) { return IsWindow(c) && !IsZoomed(c) && !IsIconic(c); }},
        {"minimize", 7, [](HWND c) { return IsWindow(c) && IsIconic(c) != FALSE; }},
        {"close", 9, [](HWND c) { return IsWindow(c) == FALSE; }},
    };
    MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND child = MakeChild(true);
        ASSERT_NE(child, nullptr);
        ASSERT_TRUE(IsZoomed(child));
        CaptureWindow(frame_, kRepaintWithFrame);
        TWinSysButton* button = BarButton(c.action);
        ASSERT_NE(button, nullptr) << "the maximized child's buttons are not in the bar";

        ClickAt(OnScreen(Centre(button->Rect)));
        EXPECT_TRUE(c.holds(child));
        EXPECT_FALSE(manager_->MaxMdiChildShown());
        EXPECT_TRUE(frameSkinner_->MenuBarButtons().empty());
        EXPECT_EQ(GetMenu(frame_), nullptr);
        if (IsWindow(child)) {
            TWinSkinForm* childSkinner = SkinnerOf(child);
            ASSERT_NE(childSkinner, nullptr);
            EXPECT_NE(childSkinner->Frame().WindowState, wsMaximized);
            SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
            PumpFor(100);
        }
    }
}

// The client tells the frame's skinner of its menu: a new frame menu (WM_MDISETMENU) becomes the
// bar's items and stays off the window; while children are made the skin data's MenuUpdate is
// off, and it comes back once the last child went.
TEST_F(MdiTest, FrameMenuChangesThroughTheClientRebuildTheBar) {
    MakeFrame();
    const bool menuUpdate = skin_.data->MenuUpdate();
    HWND child = MakeChild();
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(skin_.data->MenuUpdate()) << "off while a child is made";

    HMENU menu = CreateMenu();
    for (const char* caption : {"&Document", "&View", "&Window"})
        AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), caption);
    SendMessageA(client_, WM_MDISETMENU, reinterpret_cast<WPARAM>(menu), 0);
    PumpFor(100);
    EXPECT_EQ(GetMenu(frame_), nullptr);
    TWinSkinMenu* bar = frameSkinner_->MenuBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->Buttons.size(), 3u);
    EXPECT_EQ(bar->Buttons[1]->Caption, L"&View");
    EXPECT_EQ(bar->MenuHandle, menu);
    EXPECT_GT(bar->Buttons[1]->Rect.left, bar->Buttons[0]->Rect.left) << "laid out at once";

    SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
    PumpFor(100);
    EXPECT_EQ(skin_.data->MenuUpdate(), menuUpdate) << "back once the last child went";
    EXPECT_EQ(GetMenu(frame_), nullptr);
    EXPECT_EQ(bar->Buttons.size(), 3u);
}

// ---- the children's frames ----------------------------------------------------------------------

// With xoMDIChildBorder a child keeps the system's frame (its client area is where the native
// frame puts it, and it has no region), while its controls would still be skinned; without it
// the child's client area sits inside the skinned borders.
TEST_F(MdiTest, ChildBorderOptionKeepsTheNativeChildFrame) {
    MakeFrame();
    const TSkinOptions options = skin_.data->Options();
    for (bool keepNative : {true, false}) {
        SCOPED_TRACE(keepNative ? "xoMDIChildBorder" : "skinned child frame");
        skin_.data->SetOptions(keepNative ? options | SetBit(xoMDIChildBorder) : options & ~SetBit(xoMDIChildBorder));
        HWND child = MakeChild();
        ASSERT_NE(child, nullptr);
        TWinSkinForm* skinner = SkinnerOf(child);
        ASSERT_NE(skinner, nullptr) << "the child is skinned in either case";
        EXPECT_EQ(skinner->FormKind(), fkMdiChild);
        EXPECT_EQ(SendMessageA(child, SKIN_QUERY, 0, 0), 1);
        EXPECT_EQ(skinner->SkinFrame(), !keepNative);

        RECT window{}, client{};
        GetWindowRect(child, &window);
        GetClientRect(child, &client);
        POINT origin{0, 0};
        ClientToScreen(child, &origin);
        const LONG style = GetWindowLongA(child, GWL_STYLE), exStyle = GetWindowLongA(child, GWL_EXSTYLE);
        RECT native{0, 0, 0, 0};
        AdjustWindowRectEx(&native, static_cast<DWORD>(style), FALSE, static_cast<DWORD>(exStyle));
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        const int regionKind = GetWindowRgn(child, region);
        DeleteObject(region);
        const FormFrameState& f = skinner->Frame();
        if (keepNative) {
            EXPECT_EQ(origin.x - window.left, -native.left);
            EXPECT_EQ(origin.y - window.top, -native.top);
            EXPECT_EQ(regionKind, ERROR) << "no skinned region";
        } else {
            EXPECT_EQ(origin.x - window.left, f.BorderLeft);
            EXPECT_EQ(origin.y - window.top, f.BorderTop + f.MenuBarHeight);
            EXPECT_EQ(window.right - window.left - client.right, f.BorderLeft + f.BorderRight);
        }
        SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        PumpFor(100);
    }
    skin_.data->SetOptions(options);
}

TEST(MdiChildMenuBand, ShortTopBorderMakesUpTheNativeCaptionAndFrame) {
    struct Case {
        int borderTop, caption, frame, band, expected;
    } const cases[] = {
        {20, 19, 4, 0, 3},   // short: the difference
        {22, 18, 4, 0, 0},   // exactly as tall: the band is left as it was
        {30, 18, 4, 0, 0},   // taller
        {30, 18, 4, 5, 5},   // taller keeps a band it had
        {0, 18, 4, 0, 22},   // no top border at all
    };
    for (const Case& c : cases)
        EXPECT_EQ(MdiChildMenuBand(c.borderTop, c.caption, c.frame, c.band), c.expected)
            << c.borderTop << " " << c.caption << " " << c.frame << " " << c.band;
}

// The flat skin's top border (20 pixels) is shorter than the system's caption and frame: the
// child reserves the difference under its skinned caption and its client area starts below it.
TEST_F(MdiTest, ChildWithShortTopBorderGetsABandUnderItsCaption) {
    MakeFrame();
    HWND child = MakeChild();
    ASSERT_NE(child, nullptr);
    TWinSkinForm* skinner = SkinnerOf(child);
    ASSERT_NE(skinner, nullptr);
    const FormFrameState& f = skinner->Frame();
    EXPECT_EQ(f.BorderTop, flatskin::kTop.frameHeight);
    const int native = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CXFRAME);
    ASSERT_LT(f.BorderTop, native) << "the system's caption is not taller than the skin's top border here";
    EXPECT_EQ(f.MenuBarHeight, native - f.BorderTop);
    EXPECT_EQ(skinner->MenuBar(), nullptr) << "a child has no menu bar of its own";

    RECT window{};
    GetWindowRect(child, &window);
    POINT origin{0, 0};
    ClientToScreen(child, &origin);
    EXPECT_EQ(origin.y - window.top, native) << "the client area starts where the native frame puts it";
    // The band is filled with the skin's face colour, not left to the caption or the client.
    auto capture = CaptureWindow(child, kRepaintWithFrame);
    const int bandY = f.BorderTop + f.MenuBarHeight / 2;
    EXPECT_EQ(capture->At(f.BorderLeft + 20, bandY), tk::ColorToRGB(skin_.data->Colours.ButtonFace));
}

}  // namespace
}  // namespace skin
