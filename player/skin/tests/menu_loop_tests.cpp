// Opening a menu-bar item's drop-down and the hook that watches its menu loop.
#include <gtest/gtest.h>

#include <functional>

#include "menu_loop.h"
#include "menu_test_fixture.h"
#include "owner_drawn_popup.h"

namespace skin::testing {
namespace {

// What a timer saw while the popup was tracked, before it closed the menu.
struct PopupSeen {
    // Set only by the timer, and only while a visible popup window of that class is found.
    bool popupShown = false;
    RECT popupRect{};
    bool firstItemSelected = false;
    // Set either by the timer finding a WM_COMMAND still queued or by CommandWatch receiving one,
    // so the check holds whichever way the command arrives relative to popup tracking.
    bool commandQueuedOrSeen = false;
};
// Globals because the timer callback takes no user data; OpenMenuTest::SetUp resets them for each
// test.
PopupSeen g_seen;
HWND g_window = nullptr;
// Set by the test before opening, so the timer can read the highlight state of the drop-down's
// first item.
HMENU g_submenu = nullptr;
// Counts timer calls made while no popup has shown yet; the tenth such call closes the menu
// anyway, about a second at the 100 ms interval.
int g_ticks = 0;

// Runs as a thread timer with no window, dispatched from inside the modal menu loop; it records
// what it sees, then ends the loop so the blocked OpenMenuButton call returns.
void CALLBACK ObserveAndClose(HWND, UINT, UINT_PTR id, DWORD) {
    // Looks up a top-level window by that class name; only a visible one counts as the shown
    // popup.
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup != nullptr && IsWindowVisible(popup)) {
        g_seen.popupShown = true;
        GetWindowRect(popup, &g_seen.popupRect);
        // Reads item 0 by position; MF_HILITE set means the item is selected.
        g_seen.firstItemSelected = (GetMenuState(g_submenu, 0, MF_BYPOSITION) & MF_HILITE) != 0;
    }
    MSG queued;
    // PM_NOREMOVE leaves the command queued, so the window procedure still receives it after the
    // loop ends.
    if (PeekMessageA(&queued, g_window, WM_COMMAND, WM_COMMAND, PM_NOREMOVE)) g_seen.commandQueuedOrSeen = true;
    // The first item must be selected when the popup first shows.
    if (!g_seen.popupShown && ++g_ticks < 10) return;
    // Killed before ending the menu so it cannot fire into a later loop; with a null window, id is
    // the one SetTimer returned.
    KillTimer(nullptr, id);
    // Ending the menu makes the tracking call return; if the popup showed on the first tick, this
    // happens on that tick.
    EndMenu();
}

// The window procedure sees WM_COMMAND when the menu loop dispatches it.
// A non-client click can be handed to the test, as the form's handler would take it.
struct CommandWatch {
    // The form's previous window method; every message not consumed here is passed on to it, and
    // TearDown puts it back.
    tk::TWndMethod saved;
    // The WParam of each WM_COMMAND, in arrival order.
    std::vector<WPARAM> commands;
    // Optional; while empty, non-client clicks go to the saved method as usual.
    std::function<void(POINT)> onNcClick;
    void Handle(tk::TMessage& m) {
        if (m.Msg == WM_COMMAND) {
            commands.push_back(m.WParam);
            g_seen.commandQueuedOrSeen = true;
        }
        // A client-area hit code on WM_NCLBUTTONDOWN is the form of the click that PostedClick
        // also reads.
        if (m.Msg == WM_NCLBUTTONDOWN && m.WParam == HTCLIENT && onNcClick) {
            // LParam holds screen coordinates; casting each half through short keeps points left
            // of or above the primary screen negative.
            onNcClick(POINT{static_cast<short>(LOWORD(m.LParam)), static_cast<short>(HIWORD(m.LParam))});
            // Returning without calling the saved method keeps the form from handling the same
            // click a second time.
            m.Result = 0;
            return;
        }
        saved(m);
    }
};

class OpenMenuTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        // Shown without activation; the tests that open menus make it foreground themselves.
        ShowWindow(host.window, SW_SHOWNOACTIVATE);
        tk::testing_support::Pump();
        ReadFrame();
        // Reset before each test, since the globals outlive any one test.
        g_seen = {};
        g_ticks = 0;
        g_window = host.window;
        // The current method must be read before it is replaced, or TearDown would have nothing to
        // restore.
        watch.saved = form->WindowProc();
        // Binds Handle to this fixture's watch, so every message to the form passes through it
        // first.
        form->SetWindowProc(tk::MakeWndMethod<CommandWatch, &CommandWatch::Handle>(&watch));
    }
    void TearDown() override {
        // Restored before the base teardown, so the form never calls into watch after this point.
        form->SetWindowProc(watch.saved);
        MenuBarTest::TearDown();
    }
    CommandWatch watch;
};

TEST_F(OpenMenuTest, ClickOpensTheDropDownUnderTheItemWithItsFirstItemSelected) {
    // A factory is registered first so EnsureSkinManager has something to create.
    SetSkinManagerFactory([] { return std::make_unique<NullSkinManager>(); });
    ISkinManager& manager = EnsureSkinManager();
    std::unique_ptr<TWinSkinMenu> bar = BuiltBar();
    // Buttons[1] is the item under test; its submenu is what the popup should show.
    TMenuBtn& item = *bar->Buttons[1];
    g_submenu = item.Submenu;
    RECT window{};
    GetWindowRect(host.window, &window);
    SetForegroundWindow(host.window);
    // Set before opening, because OpenMenuButton blocks in the menu loop until this timer calls
    // EndMenu.
    SetTimer(nullptr, 0, 100, ObserveAndClose);

    // True here because the item has a drop-down and the loop was entered.
    EXPECT_TRUE(bar->OpenMenuButton(item));
    // Delivers whatever the loop posted and left queued, including the item's WM_COMMAND.
    tk::testing_support::Pump();

    EXPECT_TRUE(g_seen.commandQueuedOrSeen) << "WM_COMMAND is posted before the popup is tracked";
    EXPECT_EQ(watch.commands, std::vector<WPARAM>{item.Command});
    ASSERT_TRUE(g_seen.popupShown);
    // The item's rectangle is window-relative, so the window's screen origin is added: a window at
    // (100, 50) and an item with left 40 and bottom 20 put the popup at (140, 70).
    EXPECT_EQ(g_seen.popupRect.left, item.Rect.left + window.left);
    EXPECT_EQ(g_seen.popupRect.top, item.Rect.bottom + window.top);
    EXPECT_TRUE(g_seen.firstItemSelected);
    // One enter and one leave around the single tracked popup, in that order.
    EXPECT_EQ(host.log, (std::vector<std::string>{"InMenuLoop 1", "TrackedPopup", "InMenuLoop 0"}));
    EXPECT_EQ(host.trackedPopup, item.Submenu);
    EXPECT_EQ(manager.MenuKind(), 1);
    EXPECT_TRUE(manager.MenuOpen());
    // OpenMenuButton leaves no hook behind and resets the open index to -1 once tracking returns.
    EXPECT_EQ(MenuLoop().Hook, nullptr) << "the hook is gone with the loop";
    EXPECT_EQ(MenuLoop().CurrentIndex, -1);
}

TEST_F(OpenMenuTest, ItemsWithoutDropDownOrDisabledOnlyPostTheirCommand) {
    // Shown to need no skin manager.
    std::unique_ptr<TWinSkinMenu> bar = BuiltBar();  // no manager: it is not asked
    TMenuBtn& plain = *bar->Buttons[0];
    // With its submenu cleared the item has no drop-down: OpenMenuButton returns false and enters
    // no loop, so the log stays empty.
    plain.Submenu = nullptr;
    EXPECT_FALSE(bar->OpenMenuButton(plain));
    EXPECT_TRUE(host.log.empty());

    // A disabled item's loop is entered and left without a popup (no timer closes one here).
    TMenuBtn& disabled = *bar->Buttons[2];
    // Buttons[2] is the disabled item; it returns true and logs the full enter, track and leave
    // sequence without any timer.
    EXPECT_TRUE(bar->OpenMenuButton(disabled));
    EXPECT_EQ(host.log, (std::vector<std::string>{"InMenuLoop 1", "TrackedPopup", "InMenuLoop 0"}));
    // Both commands are delivered by this pump, the plain item's first.
    tk::testing_support::Pump();
    EXPECT_EQ(watch.commands, (std::vector<WPARAM>{plain.Command, disabled.Command}));
}

// Right on a drop-down's item that opens nothing: the loop ends, and the posted click opens the
// next item's drop-down (the test's window procedure stands for the form's click handling).
struct SwitchSeen {
    // The screen rectangle of each distinct popup seen, in the order they appeared.
    std::vector<RECT> popups;
    // Timer calls so far; 60 calls cap the wait at about six seconds.
    int ticks = 0;
};
SwitchSeen g_switch;

void CALLBACK PressRightThenClose(HWND, UINT, UINT_PTR id, DWORD) {
    HWND popup = FindWindowA("#32768", nullptr);
    RECT r{};
    const bool shown = popup != nullptr && IsWindowVisible(popup) && GetWindowRect(popup, &r);
    // A popup counts as new only if its left edge differs from the last one recorded, so later
    // ticks over the same popup add nothing.
    const bool fresh = shown && (g_switch.popups.empty() || r.left != g_switch.popups.back().left);
    if (fresh) {
        g_switch.popups.push_back(r);
        // Only after the first popup: the posted right-arrow reaches the hook inside the menu
        // loop, which may end the loop and post a click on the next item.
        if (g_switch.popups.size() == 1) PostMessageA(g_window, WM_KEYDOWN, VK_RIGHT, 0);
    }
    // Keeps running across both loops until two popups are recorded or the tick cap is reached.
    if (g_switch.popups.size() < 2 && ++g_switch.ticks < 60) return;
    KillTimer(nullptr, id);
    EndMenu();
}

TEST_F(OpenMenuTest, RightOnAnItemWithoutSubmenuOpensTheNextDropDown) {
    std::unique_ptr<TWinSkinMenu> bar = BuiltBar();
    // A raw pointer for the lambda, which runs while bar is still alive during the pump below.
    TWinSkinMenu* opened = bar.get();
    std::vector<int> clicked;
    bool clickedInsideLoop = false;  // the next drop-down would open nested in the first
    // Plays the form's part: converts the screen point to window coordinates, hit-tests the bar
    // and opens the item found.
    watch.onNcClick = [&](POINT screen) {
        // A hook still installed at click time would mean the first loop had not yet ended.
        clickedInsideLoop = clickedInsideLoop || MenuLoop().Hook != nullptr;
        RECT w{};
        GetWindowRect(host.window, &w);
        if (TMenuBtn* item = opened->ItemAt(POINT{screen.x - w.left, screen.y - w.top})) {
            clicked.push_back(item->Index);
            // Runs a second, complete menu loop from inside the pump; the same timer records that
            // popup and ends it.
            opened->OpenMenuButton(*item);
        }
    };
    g_switch = {};
    RECT window{};
    GetWindowRect(host.window, &window);
    SetForegroundWindow(host.window);
    // One timer serves both loops, since it is killed only once the second popup is recorded.
    SetTimer(nullptr, 0, 100, PressRightThenClose);
    EXPECT_TRUE(bar->OpenMenuButton(*bar->Buttons[0]));
    tk::testing_support::Pump();  // the posted click
    // Right on Buttons[0] led to exactly one click, on item 1.
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_FALSE(clickedInsideLoop) << "the first loop ends before the click arrives";
    ASSERT_EQ(g_switch.popups.size(), 2u);
    EXPECT_EQ(g_switch.popups[0].left, bar->Buttons[0]->Rect.left + window.left);
    EXPECT_EQ(g_switch.popups[1].left, bar->Buttons[1]->Rect.left + window.left);
    // The second popup lies under item 1, placed the same way as a directly opened drop-down.
    EXPECT_EQ(g_switch.popups[1].top, bar->Buttons[1]->Rect.bottom + window.top);
}

TEST_F(MenuBarTest, DropDownsAreMadeOwnerDrawnThroughTheirSubmenus) {
    HMENU help = menu.top[3]->Handle();
    // Only top[3] is converted; top[0] is checked below to be left as it was.
    MakeOwnerDrawn(help);
    auto type = [](HMENU m, UINT position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_SUBMENU | MIIM_STATE;
        // TRUE reads the item by position rather than by command.
        GetMenuItemInfoA(m, position, TRUE, &info);
        return info;
    };
    // Position 0 of top[3] is a plain item, position 1 holds the nested submenu.
    EXPECT_NE(type(help, 0).fType & MFT_OWNERDRAW, 0u);
    const MENUITEMINFOA nested = type(help, 1);
    EXPECT_NE(nested.fType & MFT_OWNERDRAW, 0u);
    EXPECT_EQ(nested.hSubMenu, menu.nested->Handle()) << "the submenu stays";
    // The nested submenu's own items are converted too, not only the item that opens it.
    EXPECT_NE(type(menu.nested->Handle(), 0).fType & MFT_OWNERDRAW, 0u);
    EXPECT_EQ(type(menu.top[0]->Handle(), 0).fType & MFT_OWNERDRAW, 0u) << "other drop-downs untouched";
}

TEST(MenuPlatform, OnlyVersion4Point0BuildsFromTheToolkitItems) {
    struct Case {
        DWORD version;
        bool first4;
    };
    const Case cases[] = {
        {0x05650004, true},   // 4.0 on NT
        {0xC0000004, true},   // 4.0 on 9x
        {0xC0000A04, false},  // 4.10
        {0x0A280105, false},  // 5.1
        {0x1DB10106, false},  // 6.1
    };
    // std::hex makes a failure name the version in hexadecimal, as the table writes it.
    for (const Case& c : cases) EXPECT_EQ(IsFirstVersion4(c.version), c.first4) << std::hex << c.version;
}

// ---- the hook, called as the menu loop calls it --------------------------------------------

class MenuFilterTest : public MenuBarTest {
protected:
    void SetUp() override {
        MenuBarTest::SetUp();
        bar = BuiltBar();
        // Installed once the bar exists; TearDown removes it before the bar is destroyed,
        // reversing SetUp.
        InstallMenuHook(*bar);
        tk::testing_support::Pump();
    }
    void TearDown() override {
        RemoveMenuHook();
        bar.reset();
        MenuBarTest::TearDown();
    }
    // Calls the hook procedure directly with a MSG built for the test window, as the menu loop
    // would, with the given filter code.
    LRESULT Filter(UINT message, WPARAM wParam, LPARAM lParam, int code = MSGF_MENU) {
        MSG msg{host.window, message, wParam, lParam, 0, {}};
        return MenuMsgFilterProc(code, 0, reinterpret_cast<LPARAM>(&msg));
    }
    // Removes every queued WM_KEYDOWN, so each call counts only keys posted since the last one;
    // keys other than VK_DOWN are dropped uncounted.
    int QueuedDownKeys() {
        int n = 0;
        MSG msg;
        while (PeekMessageA(&msg, host.window, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE)) n += msg.wParam == VK_DOWN;
        return n;
    }
    std::unique_ptr<TWinSkinMenu> bar;
};

TEST_F(MenuFilterTest, TheFirstMenuMessagePostsOneDownKey) {
    // MSGF_DIALOGBOX is not a menu's code, so nothing is posted and the first-message state is not
    // used up.
    Filter(WM_MOUSEMOVE, 0, 0, MSGF_DIALOGBOX);
    EXPECT_EQ(QueuedDownKeys(), 0) << "not a menu's message";
    Filter(WM_MOUSEMOVE, 0, 0);
    Filter(WM_TIMER, 0, 0);
    // Two menu messages give a single key: only the first one in a loop posts it.
    EXPECT_EQ(QueuedDownKeys(), 1);
    InstallMenuHook(*bar);               // a new loop starts over
    MenuLoop().FirstMessageDone = true;  // as the opener does after posting the key itself
    Filter(WM_MOUSEMOVE, 0, 0);
    EXPECT_EQ(QueuedDownKeys(), 0);
}

TEST_F(MenuFilterTest, TheLoopEndsWhenTheMenuClosesOrAltIsPressed) {
    // Marked done so no down key is posted during these checks.
    MenuLoop().FirstMessageDone = true;
    // Flags of 0xFFFF with no menu handle is how WM_MENUSELECT reports that the menu closed.
    Filter(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"InMenuLoop 0"});
    host.log.clear();
    MenuLoop().Moved = true;  // handing over to another item: the loop goes on
    Filter(WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_TRUE(host.log.empty());
    // Escape cancels a pending hand-over, so Moved is cleared.
    Filter(WM_KEYDOWN, VK_ESCAPE, 0);
    EXPECT_FALSE(MenuLoop().Moved);
    // Alt ends the loop even though nothing reported the menu closing.
    Filter(WM_SYSKEYDOWN, VK_MENU, 0);
    EXPECT_EQ(host.log, std::vector<std::string>{"InMenuLoop 0"});
}

TEST_F(MenuFilterTest, SelectionIsRememberedAsTheToolkitItem) {
    MenuLoop().FirstMessageDone = true;
    tk::TMenuItem* about = menu.top[3]->Items(0);
    HMENU help = menu.top[3]->Handle();
    // For a plain item, the low word of wParam is its command, which maps back to the toolkit
    // item.
    Filter(WM_MENUSELECT, MAKEWPARAM(about->Command(), MF_HILITE), reinterpret_cast<LPARAM>(help));
    EXPECT_EQ(MenuLoop().SelectedItem, about);
    // For an item that opens a submenu, the low word is its position (1 here), and the result is
    // the submenu's own toolkit item.
    Filter(WM_MENUSELECT, MAKEWPARAM(1, MF_HILITE | MF_POPUP), reinterpret_cast<LPARAM>(help));
    EXPECT_EQ(MenuLoop().SelectedItem, menu.nested);
}

// The click SwitchTo posted, as the window point it aims at; none: {-1, -1}.
POINT PostedClick(HWND window) {
    MSG msg;
    POINT point{-1, -1};
    RECT w{};
    GetWindowRect(window, &w);
    // Every such message is removed, so later calls see only new clicks; if several are queued,
    // the last client-area one wins.
    while (PeekMessageA(&msg, window, WM_NCLBUTTONDOWN, WM_NCLBUTTONDOWN, PM_REMOVE))
        if (msg.wParam == HTCLIENT)
            point =
                POINT{static_cast<short>(LOWORD(msg.lParam)) - w.left, static_cast<short>(HIWORD(msg.lParam)) - w.top};
    return point;
}

TEST_F(MenuFilterTest, ArrowKeysPastTheDropDownClickTheNeighbouringItem) {
    MenuLoop().FirstMessageDone = true;
    tk::TMenuItem* about = menu.top[3]->Items(0);
    tk::TMenuItem* player = menu.nested->Items(0);
    struct Case {
        const char* name;
        int open;
        WPARAM key;
        tk::TMenuItem* selected;
        int hidden;  // an item made invisible, or -1
        int target;  // -1: no switch
    };
    // With four buttons, right from 3 wraps to 0 and left from 0 to 3; a hidden button is skipped,
    // so right from 0 with 1 hidden lands on 2.
    const Case cases[] = {
        {"right, nothing selected", 1, VK_RIGHT, nullptr, -1, 2},
        {"right on the last wraps to the first", 3, VK_RIGHT, nullptr, -1, 0},
        {"left on the first wraps to the last", 0, VK_LEFT, nullptr, -1, 3},
        {"left, nothing selected", 2, VK_LEFT, nullptr, -1, 1},
        {"right on an item without submenu", 3, VK_RIGHT, about, -1, 0},
        {"right on an item that opens a submenu", 3, VK_RIGHT, menu.nested, -1, -1},
        {"left on the drop-down's own item", 3, VK_LEFT, about, -1, 2},
        {"left inside a submenu closes only that", 3, VK_LEFT, player, -1, -1},
        {"right passes over an invisible item", 0, VK_RIGHT, nullptr, 1, 2},
        {"down stays in the drop-down", 1, VK_DOWN, nullptr, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Visibility is restored each time, since an earlier case may have hidden a button.
        for (auto& b : bar->Buttons) b->Visible = true;
        if (c.hidden >= 0) bar->Buttons[static_cast<size_t>(c.hidden)]->Visible = false;
        MenuLoopState& loop = MenuLoop();
        // The state the opener would leave for the open drop-down and the current selection.
        loop.CurrentIndex = c.open;
        loop.TrackedPopup = bar->Buttons[static_cast<size_t>(c.open)]->Submenu;
        loop.SelectedItem = c.selected;
        loop.Moved = loop.SwitchPosted = false;
        Filter(WM_KEYDOWN, c.key, 0);
        const POINT click = PostedClick(host.window);
        if (c.target < 0) {
            EXPECT_EQ(click.x, -1);
            // A case that posts no click must not mark a hand-over either.
            EXPECT_FALSE(loop.Moved);
            continue;
        }
        const SliceRect& r = bar->Buttons[static_cast<size_t>(c.target)]->Rect;
        // The click aims one pixel inside the target's top-left corner: a left edge of 40 gives x
        // = 41.
        EXPECT_EQ(click.x, r.left + 1);
        EXPECT_EQ(click.y, r.top + 1);
        EXPECT_TRUE(loop.Moved);
        EXPECT_TRUE(loop.SwitchPosted);
        // A second key in the same loop posts nothing, since SwitchPosted stays set.
        Filter(WM_KEYDOWN, c.key, 0);
        EXPECT_EQ(PostedClick(host.window).x, -1) << "one click per loop";
    }
}

TEST_F(MenuFilterTest, MouseOverAnotherItemClicksIt) {
    MenuLoop().FirstMessageDone = true;
    // Item 1 is the open one, so the mouse over it must post nothing.
    MenuLoop().CurrentIndex = 1;
    // The screen point of a window point, the way the skinned frame's client area lies.
    auto screenOf = [this](const SliceRect& r) {
        // Offsets 3 pixels into the rectangle, then removes the frame border and menu bar to reach
        // client coordinates: left 40, top 0, BorderLeft 4, BorderTop 30 and MenuBarHeight 20 give
        // client point (39, -47).
        POINT p{r.left + 3 - host.frame.BorderLeft, r.top + 3 - host.frame.BorderTop - host.frame.MenuBarHeight};
        ClientToScreen(host.window, &p);
        return p;
    };
    auto move = [this](POINT screen) {
        // The point travels in the MSG's pt field; lParam stays zero, so the hook must read pt.
        MSG msg{host.window, WM_MOUSEMOVE, 0, 0, 0, screen};
        MenuMsgFilterProc(MSGF_MENU, 0, reinterpret_cast<LPARAM>(&msg));
        return PostedClick(host.window);
    };
    EXPECT_EQ(move(screenOf(bar->Buttons[1]->Rect)).x, -1) << "over the open item";
    const POINT overNext = screenOf(bar->Buttons[2]->Rect);
    EXPECT_EQ(move(overNext).x, bar->Buttons[2]->Rect.left + 1);
    // Cleared so that only the unchanged mouse position can stop a second click.
    MenuLoop().SwitchPosted = false;
    EXPECT_EQ(move(overNext).x, -1) << "the mouse has not moved";
}

}  // namespace
}  // namespace skin::testing
