// MDI windows under the flat skin with the MDI control buttons, skinned by the real manager and
// form skinner: a plain MDI frame (its procedure calls the system's frame procedure) with a menu
// and an "MDIClient" child, and plain MDI children made through the client. The frame is skinned
// at its activation, each child as it is made. Clicks on the frame's menu bar are real input.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "form.h"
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
using testing::SendMouse;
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

// The options the skin has, with option on or off.
TSkinOptions WithOption(TSkinOptions options, TSkinOption option, bool on) {
    return on ? options | SetBit(option) : options & ~SetBit(option);
}

POINT Centre(const SliceRect& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Records the wParam of every `msg` that reaches `target`, sent (a call-window hook) or posted (a
// get-message hook), without putting anything in the window's own procedure chain.
class MessageSpy {
public:
    MessageSpy(HWND target, UINT msg) {
        Target() = target;
        Msg() = msg;
        Seen().clear();
        sent_ = SetWindowsHookExA(WH_CALLWNDPROC, OnSent, nullptr, GetCurrentThreadId());
        posted_ = SetWindowsHookExA(WH_GETMESSAGE, OnPosted, nullptr, GetCurrentThreadId());
    }
    ~MessageSpy() {
        UnhookWindowsHookEx(sent_);
        UnhookWindowsHookEx(posted_);
    }
    static std::vector<WPARAM>& Seen() {
        static std::vector<WPARAM> seen;
        return seen;
    }

private:
    static HWND& Target() {
        static HWND target = nullptr;
        return target;
    }
    static UINT& Msg() {
        static UINT msg = 0;
        return msg;
    }
    static void Note(HWND window, UINT msg, WPARAM wparam) {
        if (window == Target() && msg == Msg()) Seen().push_back(wparam);
    }
    static LRESULT CALLBACK OnSent(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HC_ACTION) {
            const auto* m = reinterpret_cast<const CWPSTRUCT*>(lparam);
            Note(m->hwnd, m->message, m->wParam);
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    static LRESULT CALLBACK OnPosted(int code, WPARAM wparam, LPARAM lparam) {
        if (code == HC_ACTION && wparam == PM_REMOVE) {
            const auto* m = reinterpret_cast<const MSG*>(lparam);
            Note(m->hwnd, m->message, m->wParam);
        }
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    HHOOK sent_ = nullptr;
    HHOOK posted_ = nullptr;
};

// The client area's top-left corner inside the window: where the skinned frame puts it.
POINT ClientOrigin(HWND window) {
    RECT w{};
    GetWindowRect(window, &w);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return POINT{origin.x - w.left, origin.y - w.top};
}

class MdiTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterTestClasses();
        ResetSkinManager();
        // The manager's skinners, reading the system version the test sets (0: the real one).
        InstallSkinManager([this](const FormSkinnerRequest& request) -> IFormSkinner* {
            auto* skinner = new TWinSkinForm(request.Form);
            if (version_ != 0) skinner->Version = version_;
            skinner->SetWindow(request.Window, request.ManagerTag, request.ClassText);
            if (request.Form != nullptr) skinner->AttachForm(request.Data, request.Form);
            else skinner->AttachWindow(request.Data);
            return skinner;
        });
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
    void MakeFrame(DWORD exStyle = 0) {
        HMENU bar = CreateMenu();
        HMENU file = CreatePopupMenu();
        AppendMenuA(file, MF_STRING, 100, "&Close");
        windowMenu_ = CreatePopupMenu();
        AppendMenuA(windowMenu_, MF_STRING, 200, "&Tile");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(file), "&File");
        AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(windowMenu_), "&Window");
        frame_ = CreateWindowExA(exStyle, kFrameClass, "Frame", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 120, 100, 520,
                                 400, nullptr, bar, GetModuleHandleA(nullptr), nullptr);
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

    HWND MakeChild(bool maximized = false) { return MakeChildWithStyle(maximized ? WS_MAXIMIZE : 0); }
    HWND MakeChildWithStyle(DWORD style) {
        MDICREATESTRUCTA create{};
        create.szClass = kChildClass;
        create.szTitle = "Child";
        create.hOwner = GetModuleHandleA(nullptr);
        create.x = 20;
        create.y = 20;
        create.cx = 220;
        create.cy = 160;
        create.style = style;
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
    void DestroyFrame() {
        DestroyWindow(frame_);
        frame_ = nullptr;
        PumpFor(50);
    }
    void DestroyChild(HWND child) {
        SendMessageA(client_, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
        PumpFor(100);
    }
    POINT OnScreen(POINT windowPoint) const {
        RECT w{};
        GetWindowRect(frame_, &w);
        return POINT{w.left + windowPoint.x, w.top + windowPoint.y};
    }

    StreamedSkin skin_;
    TSkinManage* manager_ = nullptr;
    uint32_t version_ = 0;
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

// Right to left the bar's items start at its right end, where a maximized child's buttons sit:
// there they stop 5 pixels left of the buttons, so no caption runs under them. Without a
// maximized child, or left to right, the items keep the margin rule.
TEST_F(MdiTest, MenuItemsStopShortOfTheMaximizedChildsButtons) {
    struct Case {
        const char* name;
        DWORD exStyle;
        bool maximized;
    } const cases[] = {
        {"right to left, maximized child", WS_EX_LEFTSCROLLBAR, true},
        {"right to left, no maximized child", WS_EX_LEFTSCROLLBAR, false},
        {"left to right, maximized child", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeFrame(c.exStyle);
        ASSERT_EQ(frameSkinner_->Frame().RightToLeft, c.exStyle != 0);
        ASSERT_NE(MakeChild(c.maximized), nullptr);
        CaptureWindow(frame_, kRepaintWithFrame);
        TWinSkinMenu* bar = frameSkinner_->MenuBar();
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->Buttons.size(), 2u);
        const SliceRect& first = bar->Buttons[0]->Rect;
        const SliceRect& second = bar->Buttons[1]->Rect;
        ASSERT_GT(first.Width(), 0);
        TWinSysButton* leftmost = BarButton(7);
        ASSERT_EQ(leftmost != nullptr, c.maximized);
        if (c.exStyle == 0) {
            EXPECT_EQ(first.left, bar->BarRect.left + flatskin::kMenuBar.left + 4);
        } else if (c.maximized) {
            EXPECT_EQ(first.right, leftmost->Rect.left - 5);
            EXPECT_EQ(second.right, first.left) << "the next item follows leftwards";
        } else {
            EXPECT_EQ(first.right, bar->BarRect.right - (flatskin::kMenuBar.right + 8));
        }
        DestroyFrame();
    }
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

// ---- the client ---------------------------------------------------------------------------------

// A child moved past the client's lower right corner makes the system give the client scroll
// bars; the skinned frame has no room for them, so the client drops both styles as its frame is
// calculated, unless the skin's options keep them (xoMDIScrollbar).
TEST_F(MdiTest, ClientDropsItsScrollBarsUnlessTheSkinKeepsThem) {
    MakeFrame();
    const TSkinOptions options = skin_.data->Options();
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "xoMDIScrollbar" : "without the option");
        skin_.data->SetOptions(WithOption(options, xoMDIScrollbar, keep));
        HWND child = MakeChild();
        ASSERT_NE(child, nullptr);
        // A client made with the scroll-bar styles, as programs make it for its bars to show.
        SetWindowLongA(client_, GWL_STYLE, GetWindowLongA(client_, GWL_STYLE) | WS_HSCROLL | WS_VSCROLL);
        RECT area{};
        GetClientRect(client_, &area);
        MoveWindow(child, area.right + 100, area.bottom + 100, 220, 160, TRUE);
        SetWindowPos(client_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
        PumpFor(300);
        const auto style = static_cast<DWORD>(GetWindowLongA(client_, GWL_STYLE));
        RECT window{}, inside{};
        GetWindowRect(client_, &window);
        GetClientRect(client_, &inside);
        if (keep) {
            EXPECT_NE(style & (WS_HSCROLL | WS_VSCROLL), 0u) << "the system's scroll bars stay";
            EXPECT_LT(inside.right, window.right - window.left);
        } else {
            EXPECT_EQ(style & (WS_HSCROLL | WS_VSCROLL), 0u);
            EXPECT_EQ(inside.right, window.right - window.left) << "no room kept for a bar";
            EXPECT_EQ(inside.bottom, window.bottom - window.top);
        }
        DestroyChild(child);
    }
    skin_.data->SetOptions(options);
}

// Tiling or cascading through the client restores a maximized child; the manager hears that no
// child is maximized any more, so every child takes its skinned frame back and the bar drops
// the child's buttons.
TEST_F(MdiTest, TileAndCascadeGiveTheMaximizedChildItsSkinnedFrameBack) {
    struct Case {
        const char* name;
        UINT msg;
        WPARAM how;
    } const cases[] = {
        {"tile", WM_MDITILE, MDITILE_VERTICAL},
        {"cascade", WM_MDICASCADE, 0},
    };
    MakeFrame();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND children[] = {MakeChild(), MakeChild(true)};
        ASSERT_NE(children[0], nullptr);
        ASSERT_TRUE(IsZoomed(children[1]));
        CaptureWindow(frame_, kRepaintWithFrame);
        ASSERT_TRUE(manager_->MaxMdiChildShown());

        SendMessageA(client_, c.msg, c.how, 0);
        PumpFor(300);
        EXPECT_FALSE(manager_->MaxMdiChildShown());
        CaptureWindow(frame_, kRepaintWithFrame);
        EXPECT_TRUE(frameSkinner_->MenuBarButtons().empty());
        for (HWND child : children) {
            EXPECT_FALSE(IsZoomed(child));
            TWinSkinForm* skinner = SkinnerOf(child);
            ASSERT_NE(skinner, nullptr);
            const FormFrameState& f = skinner->Frame();
            EXPECT_EQ(f.WindowState, wsNormal);
            const POINT origin = ClientOrigin(child);
            EXPECT_EQ(origin.x, f.BorderLeft) << "the skinned frame again";
            EXPECT_EQ(origin.y, f.BorderTop + f.MenuBarHeight);
        }
        for (HWND child : children) DestroyChild(child);
    }
}

// The frame's skinned activation never reaches the system's frame procedure, so the skinner
// passes it on to the client itself, and through it the active child's frame follows.
TEST_F(MdiTest, FramePassesItsActivationOnToTheClientAndTheActiveChild) {
    MakeFrame();
    HWND child = MakeChild();
    ASSERT_NE(child, nullptr);
    TWinSkinForm* childSkinner = SkinnerOf(child);
    ASSERT_NE(childSkinner, nullptr);
    MessageSpy spy(client_, WM_NCACTIVATE);
    for (BOOL active : {FALSE, TRUE}) {
        SCOPED_TRACE(active);
        MessageSpy::Seen().clear();
        SendMessageA(frame_, WM_NCACTIVATE, active, 0);
        PumpFor(50);
        EXPECT_EQ(MessageSpy::Seen(), std::vector<WPARAM>{static_cast<WPARAM>(active)});
        EXPECT_EQ(frameSkinner_->Frame().WindowActive, active != FALSE);
        EXPECT_EQ(childSkinner->Frame().WindowActive, active != FALSE);
    }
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
        skin_.data->SetOptions(WithOption(options, xoMDIChildBorder, keepNative));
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

// On systems of version x.0 a child that is an application window loses its native caption
// style as it is made. One minimized before its skinning starts has it back by then, since its
// iconic title is the system's, and is neither sized to the skinned frame nor given a region;
// one left normal stays without it under its skinned frame.
TEST_F(MdiTest, ChildMinimizedAtItsStartGetsItsNativeCaptionBack) {
    struct Case {
        const char* name;
        DWORD style;
        bool caption;
    } const cases[] = {
        {"minimized", WS_MINIMIZE, true},
        {"normal", 0, false},
    };
    MakeFrame();
    version_ = 0x08930005;  // 5.0, NT platform
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND child = CreateWindowExA(WS_EX_MDICHILD | WS_EX_APPWINDOW, kChildClass, "Child",
                                     WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, 20, 20, 220, 160, client_, nullptr,
                                     GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(child, nullptr);
        // Made normal, so its caption went as it was made; minimized before its skinning starts.
        if (c.style != 0) ShowWindow(child, SW_MINIMIZE);
        PumpFor(300);
        ASSERT_EQ(IsIconic(child) != FALSE, c.style != 0);
        TWinSkinForm* skinner = SkinnerOf(child);
        ASSERT_NE(skinner, nullptr);
        ASSERT_NE(skinner->Frame().BorderIcons & fiStripCaption, 0) << "the version strips the caption";
        EXPECT_EQ(skinner->SkinState(), ssSkinned);
        EXPECT_EQ((GetWindowLongA(child, GWL_STYLE) & WS_CAPTION) == WS_CAPTION, c.caption);
        if (c.style != 0) {
            EXPECT_EQ(skinner->Frame().WindowState, wsMinimized);
            RECT window{};
            GetWindowRect(child, &window);
            EXPECT_EQ(window.right - window.left, GetSystemMetrics(SM_CXMINIMIZED));
            EXPECT_EQ(window.bottom - window.top, GetSystemMetrics(SM_CYMINIMIZED));
            HRGN region = CreateRectRgn(0, 0, 0, 0);
            EXPECT_EQ(GetWindowRgn(child, region), ERROR);
            DeleteObject(region);
        }
        DestroyChild(child);
    }
}

// A maximized window's title shows in the MDI frame's caption, so its title change asks the
// frame to redraw (SKIN_REDRAW to the manager's MDI client, naming the window); a window that
// is not maximized does not. A toolkit form, since the title passes the form's hook.
TEST_F(MdiTest, TitleChangeOfAMaximizedFormRedrawsTheFrame) {
    MakeFrame();
    tk::TForm* form = tk::TCustomForm::Create<tk::TForm>(nullptr);
    form->SetBounds(160, 140, 300, 200);
    form->Show();
    HWND window = form->Handle();
    SetForegroundWindow(window);
    SetActiveWindow(window);
    PumpFor(300);
    TWinSkinForm* skinner = SkinnerOf(window);
    ASSERT_NE(skinner, nullptr) << "the form was not skinned at its activation";
    // The skinner takes the state from WM_SIZE; the window itself stays as it is, since wine
    // without a window manager restores a really maximized top-level window at once.
    struct Case {
        const char* name;
        WPARAM sizeType;
        bool redraws;
    } const cases[] = {
        {"maximized", SIZE_MAXIMIZED, true},
        {"normal", SIZE_RESTORED, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RECT area{};
        GetClientRect(window, &area);
        SendMessageA(window, WM_SIZE, c.sizeType, MAKELPARAM(area.right, area.bottom));
        ASSERT_EQ(skinner->Frame().WindowState == wsMaximized, c.redraws);
        MessageSpy spy(client_, SKIN_REDRAW);
        SetWindowTextA(window, c.name);
        PumpFor(100);
        const std::vector<WPARAM> expected =
            c.redraws ? std::vector<WPARAM>{reinterpret_cast<WPARAM>(window)} : std::vector<WPARAM>{};
        EXPECT_EQ(MessageSpy::Seen(), expected);
    }
    delete form;
    PumpFor(50);
}

TEST(MdiChildMenuBand, ShortTopBorderMakesUpTheNativeCaptionAndFrame) {
    struct Case {
        int borderTop, caption, frame, band, expected;
    } const cases[] = {
        {20, 19, 4, 0, 3},  // short: the difference
        {22, 18, 4, 0, 0},  // exactly as tall: the band is left as it was
        {30, 18, 4, 0, 0},  // taller
        {30, 18, 4, 5, 5},  // taller keeps a band it had
        {0, 18, 4, 0, 22},  // no top border at all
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
