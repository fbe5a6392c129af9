// Skinned popup menus: the popup skinner on menu windows (its procedure, the erase and print
// branches, the manager's one skinner per "#32768" window) and the skin's owner-drawn items
// (frames, separator, check mark, colours, the measurers and the switching of toolkit menus).
// Wine draws no popup frame and sends no WM_PRINT to menus, so these cases send the messages
// themselves and read what was printed, not the screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "gui_test_environment.h"
#include "image_list.h"
#include "install_skin_manager.h"
#include "menu_item_paint.h"
#include "menu_owner_draw.h"
#include "menus.h"
#include "popup_manager_fixture.h"
#include "screen.h"
#include "skin_data_fixture.h"
#include "skin_manage.h"
#include "win_skin_pop_menu.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;
using flatskin::zone::kLeft;
using flatskin::zone::kTop;
using flatskin::zone::kTopLeft;

// Passed as the skinner's Version and to MeasureWin32MenuItem, it picks the NT branch in the erase
// and measuring cases.
constexpr uint32_t kNtVersion = 0x1DB10106;  // wine's default, Windows 7
// Picks the 9x branch in those cases: the erase is answered 0 without reaching the old procedure,
// and a Win32 item with a caption measures four pixels taller than on NT.
constexpr uint32_t kWin98Version = 0xC0000A04;
// Pixels of this colour in a canvas show that WM_PRINT reached RecordingProc and was not painted
// over by the skinner.
constexpr COLORREF kPrintedColour = RGB(0x12, 0x34, 0x56);  // what the menu's own procedure prints

// ---- a window whose procedure records what reaches it --------------------------------------
std::vector<UINT>& Received() {
    // One log for every window of the class, creation messages included, so tests clear it just
    // before the messages they want to check.
    static std::vector<UINT> received;
    return received;
}

// Records each message and then gives two of them distinct answers: WM_PRINT fills a 1000 by 1000
// rectangle, larger than any window here, in kPrintedColour and returns 7, and WM_ERASEBKGND
// returns 5. A test can then tell from the result and the pixels whether the skinner handed the
// message on.
LRESULT CALLBACK RecordingProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    Received().push_back(msg);
    if (msg == WM_PRINT) {
        RECT all{0, 0, 1000, 1000};
        HBRUSH brush = CreateSolidBrush(kPrintedColour);
        FillRect(reinterpret_cast<HDC>(wparam), &all, brush);
        DeleteObject(brush);
        return 7;
    }
    if (msg == WM_ERASEBKGND) return 5;
    return DefWindowProcA(window, msg, wparam, lparam);
}

HWND RecordingWindow(int width = 80, int height = 60) {
    // The static initializer registers the class once per process; later calls reuse it.
    static bool registered = [] {
        WNDCLASSA c{};
        c.lpfnWndProc = RecordingProc;
        c.hInstance = GetModuleHandleA(nullptr);
        c.lpszClassName = "PopupTestWindow";
        return RegisterClassA(&c) != 0;
    }();
    // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in functions
    // that return void.
    EXPECT_TRUE(registered);
    // An unowned popup at (10, 10); the caller detaches any skinner and destroys it.
    return CreateWindowExA(0, "PopupTestWindow", "", WS_POPUP, 10, 10, width, height, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Any occurrence since the last clear of Received() counts.
bool ReachedOldProcedure(UINT msg) {
    for (UINT m : Received())
        if (m == msg) return true;
    return false;
}

// ---- a 24-bit memory canvas ------------------------------------------------------------------
struct MemoryCanvas {
    // Starts all black, so unpainted pixels read as RGB(0, 0, 0).
    MemoryCanvas(int width, int height) {
        bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
        bitmap.SetSize(width, height);
        Fill(RGB(0, 0, 0));
    }
    HDC Dc() { return bitmap.Canvas().Handle(); }
    // GetPixel's COLORREF is compared directly with the COLORREF constants the tests use.
    uint32_t At(int x, int y) { return static_cast<uint32_t>(GetPixel(Dc(), x, y)); }
    void Fill(COLORREF colour) {
        RECT all{0, 0, bitmap.Width(), bitmap.Height()};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(Dc(), &all, brush);
        DeleteObject(brush);
    }
    // Right and bottom are exclusive: a 120 by 20 area checks 2400 pixels.
    int Count(uint32_t colour, const RECT& area) {
        int n = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) n += At(x, y) == colour ? 1 : 0;
        return n;
    }
    tk::TBitmap bitmap;
};

// Each case has the real manager (with no form skinners) and the flat menu skin; skinning is on.
class PopupMenuTest : public PopupManagerTest {
protected:
    // StartManager asserts, so its fatal failure must stop SetUp here; the log is cleared only
    // after the skin has streamed and skinning is on.
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(StartManager("FLAT_MENUS"));
        Received().clear();
    }
    // The manager is reset first; the pump then drains messages left behind by destroyed windows.
    void TearDown() override {
        PopupManagerTest::TearDown();
        tk::testing_support::Pump();
    }
    // Valid only until TearDown clears skin_.
    TSkinData& Data() { return *skin_.data; }
};

// ---- the popup skinner -----------------------------------------------------------------------
TEST_F(PopupMenuTest, SkinQueryIsAnsweredAndSkinningOffPassesEverythingOn) {
    HWND window = RecordingWindow();
    TWinSkinPopMenu popup;
    popup.Attach(window, &Data(), nullptr);
    ASSERT_TRUE(popup.Attached());
    // An attached skinner answers SKIN_QUERY with 1 itself.
    EXPECT_EQ(SendMessageA(window, SKIN_QUERY, 0, 0), 1);

    // With skinning off, only SKIN_QUERY stays with the skinner; erase, non-client paint and print
    // go to RecordingProc, and its results 5 and 7 come back unchanged.
    manager_->SetSkinning(false);
    EXPECT_EQ(SendMessageA(window, SKIN_QUERY, 0, 0), 1) << "a skinned menu answers even while skinning is off";
    EXPECT_FALSE(ReachedOldProcedure(SKIN_QUERY));
    MemoryCanvas target(80, 60);
    EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Dc()), 0), 5);
    SendMessageA(window, WM_NCPAINT, 1, 0);
    EXPECT_EQ(SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(target.Dc()), PRF_CLIENT), 7);
    for (UINT msg : {UINT(WM_ERASEBKGND), UINT(WM_NCPAINT), UINT(WM_PRINT)})
        EXPECT_TRUE(ReachedOldProcedure(msg)) << msg;
    EXPECT_EQ(target.At(1, 1), kPrintedColour) << "no skinned margin while skinning is off";
    // Detaching before DestroyWindow puts the window's own procedure back first.
    popup.Detach();
    DestroyWindow(window);
}

TEST_F(PopupMenuTest, EraseBackgroundFollowsTheSystemFamily) {
    struct Case {
        const char* name;
        uint32_t version;
        bool menuBackgroundOption;
        LRESULT result;
        bool forwarded;
    };
    const Case cases[] = {
        {"NT", kNtVersion, false, 1, true},
        {"NT with xoMenuBG", kNtVersion, true, 1, false},
        {"9x", kWin98Version, false, 0, false},
    };
    const TSkinOptions options = Data().Options();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Sets or clears the xoMenuBG bit and leaves every other option as it was.
        Data().SetOptions(c.menuBackgroundOption ? options | SetBit(xoMenuBG) : options & ~SetBit(xoMenuBG));
        HWND window = RecordingWindow();
        TWinSkinPopMenu popup;
        // Version is set before Attach, and it decides which family the erase follows.
        popup.Version = c.version;
        popup.Attach(window, &Data(), nullptr);
        // Cleared after Attach so that creation and attaching leave nothing in the log.
        Received().clear();
        MemoryCanvas target(80, 60);
        // NT forwards the erase but returns 1 instead of RecordingProc's 5; NT with xoMenuBG
        // returns 1 without forwarding; 9x returns 0 without forwarding.
        EXPECT_EQ(SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(target.Dc()), 0), c.result);
        EXPECT_EQ(ReachedOldProcedure(WM_ERASEBKGND), c.forwarded);
        popup.Detach();
        DestroyWindow(window);
    }
    Data().SetOptions(options);
}

TEST_F(PopupMenuTest, PrintPutsTheBackgroundMarginAroundTheMenusOwnDrawing) {
    constexpr int kWidth = 90, kHeight = 70;
    HWND window = RecordingWindow(kWidth, kHeight);
    TWinSkinPopMenu popup;
    popup.Attach(window, &Data(), nullptr);
    MemoryCanvas target(kWidth, kHeight);
    // Both PRF flags are passed, and RecordingProc's 7 is what the skinner returns.
    EXPECT_EQ(SendMessageA(window, WM_PRINT, reinterpret_cast<WPARAM>(target.Dc()), PRF_CLIENT | PRF_NONCLIENT), 7)
        << "the menu's own result";
    // Row 0 holds the margin colours by zone; each sample is one pixel in from an edge: a corner,
    // then the middle of the top, left, bottom and right.
    const auto& margin = flatskin::kMenuBackgroundColours[0];
    EXPECT_EQ(target.At(1, 1), margin[kTopLeft]);
    EXPECT_EQ(target.At(kWidth / 2, 1), margin[kTop]);
    EXPECT_EQ(target.At(1, kHeight / 2), margin[kLeft]);
    EXPECT_EQ(target.At(kWidth / 2, kHeight - 2), margin[flatskin::zone::kBottom]);
    EXPECT_EQ(target.At(kWidth - 2, kHeight / 2), margin[flatskin::zone::kRight]);
    // Pixel 1 lies in the margin and pixel 3 does not; at (86, 66) the same holds from the far
    // edges.
    EXPECT_EQ(target.At(3, 3), kPrintedColour) << "the inside is the menu's own drawing";
    EXPECT_EQ(target.At(kWidth - 4, kHeight - 4), kPrintedColour);
    // GetClipRgn returns 0 when the DC has no clip region; the empty region only receives the
    // copy.
    HRGN clip = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetClipRgn(target.Dc(), clip), 0) << "the clip region is taken off again";
    DeleteObject(clip);
    // The background bitmap is sized to the window and kept until Detach empties it.
    EXPECT_EQ(popup.Background().Width(), kWidth);
    popup.Detach();
    EXPECT_TRUE(popup.Background().Empty());
    DestroyWindow(window);
}

TEST_F(PopupMenuTest, DetachGivesTheProcedureBackOnceAndDestroyDetaches) {
    HWND window = RecordingWindow();
    const LONG original = GetWindowLongA(window, GWL_WNDPROC);
    TWinSkinPopMenu popup;
    popup.Attach(window, &Data(), nullptr);
    // Attach replaces the window procedure, and Detach must restore exactly the saved one.
    EXPECT_NE(GetWindowLongA(window, GWL_WNDPROC), original);
    popup.Detach();
    EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), original);
    popup.Detach();  // harmless a second time
    EXPECT_EQ(GetWindowLongA(window, GWL_WNDPROC), original);

    // Destroyed while attached: the skinner must detach itself on WM_DESTROY and still pass the
    // message on.
    popup.Attach(window, &Data(), nullptr);
    Received().clear();
    DestroyWindow(window);
    EXPECT_TRUE(ReachedOldProcedure(WM_DESTROY)) << "WM_DESTROY still reaches the menu's procedure";
    EXPECT_FALSE(popup.Attached());
}

// ---- the manager's popup skinners on real menu windows ---------------------------------------
struct ProcedureAtDestroy {
    // A hook procedure carries no user data, so the instance to fill is reached through this
    // static pointer.
    static ProcedureAtDestroy*& Current() {
        static ProcedureAtDestroy* current = nullptr;
        return current;
    }
    // A WH_CALLWNDPROC hook runs before the window procedure, so at WM_DESTROY it reads the
    // procedure the window holds at that moment.
    static LRESULT CALLBACK Hook(int code, WPARAM wparam, LPARAM lparam) {
        const auto* message = reinterpret_cast<const CWPSTRUCT*>(lparam);
        ProcedureAtDestroy* self = Current();
        // Negative codes must be passed on untouched; only the watched window's WM_DESTROY is
        // recorded.
        if (code >= 0 && self != nullptr && message->message == WM_DESTROY && message->hwnd == self->window)
            self->procedure = GetWindowLongA(message->hwnd, GWL_WNDPROC);
        // Always called, so other hooks in the chain still see every message.
        return CallNextHookEx(nullptr, code, wparam, lparam);
    }
    HWND window = nullptr;
    LONG procedure = 0;
};

TEST_F(PopupMenuTest, EachMenuWindowGetsOneSkinnerWhichGivesItsProcedureBackBeforeItGoes) {
    // Creating a window of the menu class "#32768" is enough for the manager to attach a skinner
    // to it.
    HWND menuWindow = CreateWindowExA(0, "#32768", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(menuWindow, nullptr);
    ASSERT_EQ(manager_->PopupSkinners().size(), 1u);
    IPopupSkinner& skinner = *manager_->PopupSkinners().front();
    EXPECT_EQ(skinner.Window(), menuWindow);
    // The manager's skinners are TWinSkinPopMenu here, and OldWndProc is the menu's procedure
    // saved at attach.
    const LONG original = reinterpret_cast<LONG>(static_cast<TWinSkinPopMenu&>(skinner).OldWndProc());
    EXPECT_EQ(SendMessageA(menuWindow, SKIN_QUERY, 0, 0), 1);
    // Asking again for a window that already has a skinner adds nothing.
    manager_->SkinPopupMenu(menuWindow);
    EXPECT_EQ(manager_->PopupSkinners().size(), 1u) << "never a second skinner";

    ProcedureAtDestroy seen;
    seen.window = menuWindow;
    ProcedureAtDestroy::Current() = &seen;
    // A hook on this thread only, installed just around DestroyWindow.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ProcedureAtDestroy::Hook, nullptr, GetCurrentThreadId());
    DestroyWindow(menuWindow);
    UnhookWindowsHookEx(hook);
    ProcedureAtDestroy::Current() = nullptr;
    EXPECT_EQ(seen.procedure, original) << "WM_DESTROY found the menu's own procedure";
    // The skinner is removed from the manager's list when its window is destroyed.
    EXPECT_TRUE(manager_->PopupSkinners().empty());
}

struct OpenPopupProbe {
    // Popup runs a modal menu loop that returns only after the menu closes, so the checks run from
    // a timer inside that loop.
    static OpenPopupProbe*& Current() {
        static OpenPopupProbe* current = nullptr;
        return current;
    }
    static void CALLBACK Tick(HWND, UINT, UINT_PTR id, DWORD) {
        OpenPopupProbe* self = Current();
        // Killed first, so the tick runs once even if the loop keeps pumping.
        KillTimer(nullptr, id);
        if (self != nullptr) {
            self->menuWindow = FindWindowA("#32768", nullptr);
            self->skinners = self->manager->PopupSkinners().size();
            // MenuTag is read only when there is exactly one skinner, so front() is never taken on
            // an empty list.
            if (self->skinners == 1) self->tagged = self->manager->PopupSkinners().front()->MenuTag();
            self->query = self->menuWindow != nullptr ? SendMessageA(self->menuWindow, SKIN_QUERY, 0, 0) : 0;
        }
        // Called even without a probe, so that Popup always returns.
        EndMenu();
    }
    TSkinManage* manager = nullptr;
    HWND menuWindow = nullptr;
    size_t skinners = 0;
    HMENU tagged = nullptr;
    LRESULT query = 0;
};

TEST_F(PopupMenuTest, AnOpenPopupMenuHasExactlyOneSkinnerTaggedWithItsMenu) {
    tk::TForm owner(nullptr);
    owner.SetBounds(50, 50, 200, 150);
    tk::TPopupMenu popupMenu(&owner);
    for (const wchar_t* caption : {L"Play", L"-", L"Stop"}) {
        auto* item = new tk::TMenuItem(&popupMenu);
        item->SetCaption(caption);
        popupMenu.Items()->Add(item);
    }
    SetPopupOwnerDraw(&owner, true, Data());

    OpenPopupProbe probe;
    probe.manager = manager_;
    OpenPopupProbe::Current() = &probe;
    // A 400 ms thread timer with no window, which fires inside Popup's menu loop.
    SetTimer(nullptr, 0, 400, OpenPopupProbe::Tick);
    popupMenu.Popup(80, 80);
    // Cleared before pumping, so a late tick finds no probe.
    OpenPopupProbe::Current() = nullptr;
    tk::testing_support::Pump();

    EXPECT_NE(probe.menuWindow, nullptr);
    EXPECT_EQ(probe.skinners, 1u);
    EXPECT_EQ(probe.query, 1);
    EXPECT_EQ(probe.tagged, popupMenu.Handle()) << "the item painter tagged the popup with its menu";
    // Once the menu is closed, either the skinner is gone or its window is hidden.
    EXPECT_TRUE(manager_->PopupSkinners().empty() || !IsWindowVisible(probe.menuWindow));
    SetPopupOwnerDraw(&owner, false, Data());
}

// ---- owner-drawn items -----------------------------------------------------------------------
constexpr int kItemWidth = 120, kItemHeight = 20;

MenuItemFacts Item(const wchar_t* caption) {
    // Only the caption is set; every other field keeps its default.
    MenuItemFacts facts;
    facts.caption = caption;
    return facts;
}

TEST_F(PopupMenuTest, ItemsShowTheirFrameAndTextColourByState) {
    struct Case {
        const char* name;
        bool selected, enabled;
        int frame;  // from 0
        uint32_t text;
    };
    const Case cases[] = {
        {"normal", false, true, 0, flatskin::kColourMenuText},
        {"selected", true, true, 3, flatskin::kColourHilightText},
        {"disabled", false, false, 0, flatskin::kColourButtonShadow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryCanvas target(kItemWidth, kItemHeight);
        MenuItemFacts facts = Item(L"Mmmm");
        facts.enabled = c.enabled;
        PaintMenuItem(Data(), target.Dc(), {0, 0, kItemWidth, kItemHeight}, c.selected, facts);
        // Normal and disabled items use frame 0 and a selected item uses frame 3; the centre
        // sample is at x = 110, ten pixels from the right edge.
        const auto& colours = flatskin::kMenuItemColours[c.frame];
        EXPECT_EQ(target.At(kItemWidth / 2, 1), colours[kTop]);
        EXPECT_EQ(target.At(1, kItemHeight / 2), colours[kLeft]);
        EXPECT_EQ(target.At(kItemWidth - 10, kItemHeight / 2), colours[kCentre]);
        // At least one pixel of the caption must be in the state's text colour.
        EXPECT_GT(target.Count(c.text, {0, 0, kItemWidth, kItemHeight}), 0) << "the caption's colour";
    }
}

TEST_F(PopupMenuTest, ASeparatorIsFrameTwosLineOnTheMenuColour) {
    constexpr int kSeparatorHeight = 5;
    MemoryCanvas target(kItemWidth, kSeparatorHeight);
    PaintMenuItem(Data(), target.Dc(), {0, 0, kItemWidth, kSeparatorHeight}, false, Item(L"-"));
    // The item is lower than the picture: its bottom rows, so the line (rows 15 and 16 of 20)
    // lands on the item's first two rows and the magenta below it shows the background.
    const int lineRow = flatskin::kMenuItemSeparatorRows[0] - (flatskin::kMenuItem.frameHeight - kSeparatorHeight);
    const auto& frame2 = flatskin::kMenuItemColours[1];
    EXPECT_EQ(target.At(kItemWidth / 2, lineRow), frame2[kCentre]);
    EXPECT_EQ(target.At(kItemWidth / 2, lineRow + 1), frame2[kCentre]);
    EXPECT_EQ(target.At(1, lineRow), frame2[kLeft]);
    // Row lineRow + 2 (row 2 here) is below the line and shows the menu colour.
    EXPECT_EQ(target.At(kItemWidth / 2, lineRow + 2), flatskin::kColourMenu);
}

// The bounding box of the pixels of one colour.
RECT BoundsOf(MemoryCanvas& canvas, uint32_t colour, const RECT& area) {
    // Starts inverted, so the first match sets all four sides; with no match the box stays
    // inverted. Right and bottom are exclusive: one pixel at (4, 6) gives {4, 6, 5, 7}.
    RECT box{area.right, area.bottom, area.left, area.top};
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x)
            if (canvas.At(x, y) == colour) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

TEST_F(PopupMenuTest, ACheckedItemWithoutAnImageShowsTheCheckMarkCentredInTheGlyphBox) {
    // The check mark is expected in the system button-text colour.
    const uint32_t mark = GetSysColor(COLOR_BTNTEXT);
    // A 16 by 16 glyph box starting at row 1, one pixel plus the skin's left width from the left.
    const int left = 1 + flatskin::kMenuItem.left;
    const RECT glyph{left, 1, left + 16, 17};
    MemoryCanvas plain(kItemWidth, kItemHeight);
    PaintMenuItem(Data(), plain.Dc(), {0, 0, kItemWidth, kItemHeight}, false, Item(L"Mmmm"));
    EXPECT_EQ(plain.Count(mark, glyph), 0) << "no mark on an unchecked item";

    MemoryCanvas checked(kItemWidth, kItemHeight);
    MenuItemFacts facts = Item(L"Mmmm");
    facts.checked = true;
    PaintMenuItem(Data(), checked.Dc(), {0, 0, kItemWidth, kItemHeight}, false, facts);
    // Fatal, because the bounds below mean nothing when no mark pixels were found.
    ASSERT_GT(checked.Count(mark, glyph), 0);
    // The system bitmap, centred in the box and moved one pixel right and down: where its
    // black pixels are in it says where they must land.
    HBITMAP system = LoadBitmapA(nullptr, MAKEINTRESOURCEA(32760));  // OBM_CHECK
    ASSERT_NE(system, nullptr);
    BITMAP info{};
    GetObjectA(system, sizeof info, &info);
    MemoryCanvas source(info.bmWidth, info.bmHeight);
    // The system bitmap is copied into a 24-bit canvas so that GetPixel reads it the same way as
    // the item.
    HDC dc = CreateCompatibleDC(source.Dc());
    HGDIOBJ old = SelectObject(dc, system);
    BitBlt(source.Dc(), 0, 0, info.bmWidth, info.bmHeight, dc, 0, 0, SRCCOPY);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(system);
    const RECT inBitmap = BoundsOf(source, RGB(0, 0, 0), {0, 0, info.bmWidth, info.bmHeight});
    // The bitmap is centred with integer division and then moved by one: a 13 by 13 bitmap in a
    // box starting at x = 3 gives x = 3 + 1 + 1 = 5.
    const int x = glyph.left + (16 - info.bmWidth) / 2 + 1, y = glyph.top + (16 - info.bmHeight) / 2 + 1;
    const RECT drawn = BoundsOf(checked, mark, {0, 0, kItemWidth, kItemHeight});
    EXPECT_EQ(drawn.left, x + inBitmap.left);
    EXPECT_EQ(drawn.top, y + inBitmap.top);
    EXPECT_EQ(drawn.right, x + inBitmap.right);
    EXPECT_EQ(drawn.bottom, y + inBitmap.bottom);
}

TEST_F(PopupMenuTest, ASkinWithoutMenuItemPaintsSelectedItemsInHilight) {
    StreamedSkin frameOnly = StreamTestSkin("FLAT_FRAME");
    // FLAT_FRAME has no menu-item picture, so items fall back to flat fills.
    ASSERT_FALSE(HasMenuItemPicture(*frameOnly.data));
    struct Case {
        bool selected;
        uint32_t fill, text;
    };
    for (const Case& c : {Case{true, flatskin::kColourHilight, flatskin::kColourHilightText},
                          Case{false, flatskin::kColourMenu, flatskin::kColourMenuText}}) {
        MemoryCanvas target(kItemWidth, kItemHeight);
        PaintMenuItem(*frameOnly.data, target.Dc(), {0, 0, kItemWidth, kItemHeight}, c.selected, Item(L"Mmmm"));
        // Sampled at x = 115, right of any caption: selected items are filled with kColourHilight,
        // others with kColourMenu.
        EXPECT_EQ(target.At(kItemWidth - 5, kItemHeight / 2), c.fill) << c.selected;
        EXPECT_GT(target.Count(c.text, {0, 0, kItemWidth, kItemHeight}), 0) << c.selected;
    }
}

// ---- measuring and switching toolkit menus -----------------------------------------------------
struct PopupOwner {
    // owner is declared before menu, so it is already constructed when its address reaches the
    // menu.
    explicit PopupOwner(int tag = 0) : menu(new tk::TPopupMenu(&owner)) {
        menu->SetTag(tag);
        item = new tk::TMenuItem(menu);
        item->SetCaption(L"Open the channel list");
        menu->Items()->Add(item);
    }
    tk::TComponent owner{nullptr};
    tk::TPopupMenu* menu;
    tk::TMenuItem* item;
};

// Width and height the toolkit's popup list measures the item with.
SIZE Measured(tk::TMenuItem* item) {
    // Filled as for WM_MEASUREITEM, with itemData pointing at the toolkit item; the measure call
    // must report it handled.
    MEASUREITEMSTRUCT measure{};
    measure.CtlType = ODT_MENU;
    measure.itemData = reinterpret_cast<ULONG_PTR>(item);
    EXPECT_TRUE(tk::MeasureMenuItem(measure));
    return {static_cast<LONG>(measure.itemWidth), static_cast<LONG>(measure.itemHeight)};
}

TEST_F(PopupMenuTest, PopupItemsAreWidenedByTheSkinsLeftWidthAndTheGlyphRoom) {
    PopupOwner plain;
    const SIZE native = Measured(plain.item);
    SetPopupOwnerDraw(&plain.owner, true, Data());
    EXPECT_TRUE(plain.menu->OwnerDraw());
    const SIZE skinned = Measured(plain.item);
    // Without an image list an item gains the skin's left width plus 12 plus 23 pixels; its height
    // is unchanged.
    EXPECT_EQ(skinned.cx, native.cx + flatskin::kMenuItem.left + 12 + 23) << "no image list";
    EXPECT_EQ(skinned.cy, native.cy);

    tk::TImageList images(nullptr);
    plain.menu->SetImages(&images);
    // With an image list only left + 12 is added: the 23 pixels of glyph room apply only when
    // there is none.
    EXPECT_EQ(Measured(plain.item).cx, native.cx + flatskin::kMenuItem.left + 12) << "with an image list";
    plain.menu->SetImages(nullptr);

    // Switching off removes both handlers, and the item measures natively again.
    SetPopupOwnerDraw(&plain.owner, false, Data());
    EXPECT_FALSE(plain.menu->OwnerDraw());
    EXPECT_FALSE(plain.item->OnDrawItem);
    EXPECT_FALSE(plain.item->OnMeasureItem);
    EXPECT_EQ(Measured(plain.item).cx, native.cx);
}

TEST_F(PopupMenuTest, AnItemsOwnMeasurerIsKeptAndADisabledTagPopupStaysNative) {
    PopupOwner own;
    // A measurer set before switching on is kept, while the skin's draw handler is still
    // installed.
    own.item->OnMeasureItem = [](tk::TObject*, tk::TCanvas*, int& width, int& height) {
        width = 77;
        height = 33;
    };
    SetPopupOwnerDraw(&own.owner, true, Data());
    EXPECT_TRUE(own.item->OnDrawItem);
    const SIZE size = Measured(own.item);
    EXPECT_EQ(size.cx, 77);
    EXPECT_EQ(size.cy, 33);

    // A popup whose tag equals the skin's DisableTag is left entirely native.
    PopupOwner disabled(Data().DisableTag());
    SetPopupOwnerDraw(&disabled.owner, true, Data());
    EXPECT_FALSE(disabled.menu->OwnerDraw());
    EXPECT_FALSE(disabled.item->OnDrawItem);
    EXPECT_FALSE(disabled.item->OnMeasureItem);
    // Only `own` was switched on, so only it is switched back.
    SetPopupOwnerDraw(&own.owner, false, Data());
}

TEST_F(PopupMenuTest, Win32ItemsAreMeasuredFromTheirText) {
    HDC dc = GetDC(nullptr);
    // The caption is measured in the menu font on the screen DC, and the old font is restored
    // before the cases run.
    HGDIOBJ old = SelectObject(dc, tk::Screen->MenuFont().Handle());
    SIZE text{};
    GetTextExtentPoint32W(dc, L"Close", 5, &text);
    SelectObject(dc, old);
    struct Case {
        const wchar_t* text;
        uint32_t version;
        int width, height;
    };
    const int left = flatskin::kMenuItem.left;
    // Width is the text plus 26 plus the skin's left width in both families; height is the text
    // plus 4 on NT and plus 8 on 9x; an empty caption on NT measures 26 + left by 8.
    const Case cases[] = {
        {L"Close", kNtVersion, text.cx + 26 + left, text.cy + 4},
        {L"Close", kWin98Version, text.cx + 26 + left, text.cy + 8},
        {L"", kNtVersion, 26 + left, 8},
    };
    for (const Case& c : cases) {
        int width = 0, height = 0;
        MeasureWin32MenuItem(Data(), dc, c.text, c.version, width, height);
        EXPECT_EQ(width, c.width) << ::testing::PrintToString(std::wstring(c.text)) << " " << c.version;
        EXPECT_EQ(height, c.height) << ::testing::PrintToString(std::wstring(c.text)) << " " << c.version;
    }
    ReleaseDC(nullptr, dc);
}

}  // namespace
}  // namespace skin::testing
