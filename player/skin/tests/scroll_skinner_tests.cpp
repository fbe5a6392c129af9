// The scroll-bar skinner on real toolkit tree views of a shown form under the flat scroll skin:
// where its panels sit against what GetScrollBarInfo reports, what they show (read back from the
// screen; expected pixels come from the flat skins' colour header), and real mouse input on them
// reaching the native bar underneath (one wine process).
//
// The input cases press the mouse from a helper thread with SendInput: the press on a panel is
// handed to the tree, whose native tracking loop runs on this thread until the release.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "flat_skin_colours.h"
#include "form.h"
#include "gui_test_environment.h"
#include "screen_fixture.h"
#include "scroll_test_support.h"
#include "skin_data_fixture.h"
#include "shown_form_fixture.h"
#include "skin_scrollbar.h"
#include "tree_view.h"
#include "w_scrollbar.h"

namespace skin::testing {
namespace {

using flatskin::zone::kBottom;
using flatskin::zone::kCentre;
using flatskin::zone::kTop;

// The panel painted afresh, then read back.
void Redraw(TWScrollbar* bar) {
    // Only the panel's client area is invalidated and painted at once; Settle then lets the queue
    // run before the caller reads the screen.
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
}

// The line-down requests the tree receives from its native bar.
std::atomic<int> g_lineDowns{0};
// The tree whose scroll requests are counted; the counter's destructor clears it so the hook
// ignores every window afterwards.
HWND g_counted = nullptr;

// A WH_CALLWNDPROC hook sees each message sent to a window of the hooked thread before its window
// procedure does; only SB_LINEDOWN requests for the counted tree are counted.
LRESULT CALLBACK CountLineDowns(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && call->hwnd == g_counted && call->message == WM_VSCROLL &&
        LOWORD(call->wParam) == SB_LINEDOWN)
        ++g_lineDowns;
    // Passes the call on so any other hooks in the chain still run.
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

// Counts for the lifetime of one scope: the constructor resets the count and installs the hook,
// the destructor removes it. The target and the count are globals, so only one counter can be live
// at a time.
class LineDownCounter {
public:
    explicit LineDownCounter(HWND tree) {
        g_counted = tree;
        g_lineDowns = 0;
        // The hook covers this thread only, because the tree and its native bar's tracking loop
        // run here while the mouse is driven from the helper thread.
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, CountLineDowns, nullptr, GetCurrentThreadId());
    }
    ~LineDownCounter() {
        UnhookWindowsHookEx(hook_);
        g_counted = nullptr;
    }
    int Count() const { return g_lineDowns; }

private:
    HHOOK hook_ = nullptr;
};

// ---- the fixture --------------------------------------------------------------------------------

// A shown form for the trees under test, under the flat scroll skin.
class ScrollSkinnerTest : public ShownFormTest {
protected:
    // ShowForm may fail fatally; returning then keeps the assertion below from reading skin data
    // that was never loaded.
    void SetUp() override {
        ShowForm("FLAT_SCROLL", 460, 360);
        if (HasFatalFailure()) return;
        // The skin must carry scroll-bar data, or the skinner has nothing to paint.
        ASSERT_NE(skin_.data->Scrollbar, nullptr);
    }
    // A tree of count items; wide items overflow horizontally too.
    tk::TTreeView* MakeTree(int x, int y, int w, int h, int count, bool wide = false) {
        auto* tree = new tk::TTreeView(form_);
        tree->SetParent(form_);
        tree->SetBounds(x, y, w, h);
        // The native window is created now, so the items added next go into a real tree and its
        // bar can appear.
        tree->HandleNeeded();
        Fill(tree, count, wide);
        return tree;
    }
    static void Fill(tk::TTreeView* tree, int count, bool wide = false) {
        for (int i = 0; i < count; ++i) {
            std::wstring text = L"Channel " + std::to_wstring(i);
            if (wide) text += L" with a name far too long for the tree to show it in full";
            tree->Items().Add(nullptr, text);
        }
        // Settle lets the tree recompute its scroll range and show or hide its bar before the
        // caller measures anything.
        Settle();
    }
    TSkinScrollbar* Skin(tk::TTreeView* tree) {
        auto* skinner = new TSkinScrollbar(tree);
        skinner->AttachControl(nullptr, skin_.data, false, nullptr);
        // Gives the skinner queue rounds to create and place its panels before the test inspects
        // them.
        Settle();
        return skinner;
    }
};

// ---- placement ----------------------------------------------------------------------------------

TEST_F(ScrollSkinnerTest, ThePanelCoversTheBarAndComesAndGoesWithIt) {
    // Sixty items in a 150-pixel tree overflow vertically, so the vertical bar exists from the
    // start.
    tk::TTreeView* tree = MakeTree(10, 10, 200, 150, 60);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    ASSERT_NE(skinner->VertBar, nullptr);
    ASSERT_NE(skinner->HorzBar, nullptr);
    HWND panel = skinner->VertBar->Handle();

    // Checks that the panel's screen rectangle equals the native bar's and that hit testing at the
    // bar's middle finds the panel, so mouse input there reaches the panel.
    auto expectCovered = [&](const char* when) {
        ASSERT_TRUE(BarVisible(h, OBJID_VSCROLL)) << when;
        const RECT bar = BarInfo(h, OBJID_VSCROLL).rcScrollBar;
        const RECT covered = WindowRectOf(panel);
        EXPECT_TRUE(IsWindowVisible(panel)) << when;
        EXPECT_TRUE(EqualRect(&covered, &bar)) << when << ": panel " << Text(covered) << ", bar " << Text(bar);
        // Above the tree: the bar's pixels are the panel's, and so are its mouse events.
        const POINT middle{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2};
        EXPECT_EQ(WindowFromPoint(middle), panel) << when;
    };

    expectCovered("attached");
    // The short item names do not overflow horizontally: the horizontal panel exists but must stay
    // hidden.
    EXPECT_FALSE(IsWindowVisible(skinner->HorzBar->Handle())) << "the tree has no horizontal bar";

    // Moving and growing the tree moves the native bar, and the panel has to follow it.
    tree->SetBounds(30, 20, 180, 220);
    Settle();
    expectCovered("after the tree moved and grew");

    tree->SetVisible(false);
    Settle();
    EXPECT_FALSE(IsWindowVisible(panel)) << "the tree is hidden";
    tree->SetVisible(true);
    Settle();
    expectCovered("the tree shown again");

    // Clearing the items ends the overflow, so the native bar goes away and the panel must hide
    // and drop Shown.
    tree->Items().Clear();
    Settle();
    ASSERT_FALSE(BarVisible(h, OBJID_VSCROLL));
    EXPECT_FALSE(IsWindowVisible(panel)) << "the tree was emptied and lost its bar";
    EXPECT_FALSE(skinner->VertBar->Shown);

    // Fill settles the queue itself, so the bar and its panel are back by the time they are
    // checked.
    Fill(tree, 60);
    expectCovered("the bar came back");
}

TEST_F(ScrollSkinnerTest, ATreeSkinnedBeforeItOverflowsGetsItsPanelWhenTheBarAppears) {
    // Two items do not overflow, so at attach time there is no bar for the panel to cover.
    tk::TTreeView* tree = MakeTree(10, 10, 200, 150, 2);
    TSkinScrollbar* skinner = Skin(tree);
    HWND panel = skinner->VertBar->Handle();
    EXPECT_FALSE(IsWindowVisible(panel));

    Fill(tree, 60);
    const RECT bar = BarInfo(tree->Handle(), OBJID_VSCROLL).rcScrollBar;
    const RECT covered = WindowRectOf(panel);
    EXPECT_TRUE(IsWindowVisible(panel));
    EXPECT_TRUE(EqualRect(&covered, &bar)) << "panel " << Text(covered) << ", bar " << Text(bar);
}

// ---- paint --------------------------------------------------------------------------------------

TEST_F(ScrollSkinnerTest, EachElementShowsItsFrameForTheState) {
    // 30 items in a 250-pixel tree give a thumb longer than 40 pixels, which the assertion below
    // relies on.
    tk::TTreeView* tree = MakeTree(10, 10, 200, 250, 30);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    TWScrollbar* bar = skinner->VertBar;
    const SCROLLBARINFO info = BarInfo(h, OBJID_VSCROLL);
    const RECT& r = info.rcScrollBar;
    // Used as the length of each arrow along the bar.
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // xyThumbTop and xyThumbBottom are offsets from the bar's rectangle, so r.top is added to turn
    // them into screen rows.
    const int thumbTop = r.top + info.xyThumbTop, thumbBottom = r.top + info.xyThumbBottom;
    ASSERT_GT(thumbBottom - thumbTop, 40) << "a thumb long enough to show its zones beside the grip";
    const LONG x = (r.left + r.right) / 2;
    const POINT up{x, r.top + arrow / 2}, down{x, r.bottom - arrow / 2};
    // 2 pixels into the thumb falls in its top zone, 8 pixels in falls in its centre, and the
    // thumb's middle falls on the grip.
    const POINT thumbEdge{x, thumbTop + 2}, thumbBody{x, thumbTop + 8}, grip{x, (thumbTop + thumbBottom) / 2};
    // Halfway between the thumb's end and the start of the down arrow, in the page area after the
    // thumb.
    const POINT track{x, (thumbBottom + r.bottom - arrow) / 2};
    ASSERT_GT(track.y, thumbBottom + 2);

    struct Case {
        const char* name;
        int hotPart;
        bool pressed;
        int up, down, thumb, grip;  // frames
    };
    // Frames by state (normal, pressed, hot): up arrow 9, 10, 12; down arrow 13, 14, 16; thumb 1,
    // 2, 3; vertical grip 20, 21, 22. A pressed page area leaves every element normal.
    const Case cases[] = {
        {"normal", spNone, false, 9, 13, 1, 20},
        {"up arrow hot", spFirstArrow, false, 12, 13, 1, 20},
        {"up arrow pressed", spFirstArrow, true, 10, 13, 1, 20},
        {"down arrow hot", spSecondArrow, false, 9, 16, 1, 20},
        {"down arrow pressed", spSecondArrow, true, 9, 14, 1, 20},
        {"thumb hot", spThumb, false, 9, 13, 3, 22},
        {"thumb pressed", spThumb, true, 9, 13, 2, 21},
        {"a page area pressed", spPageAfter, true, 9, 13, 1, 20},
    };
    for (const Case& c : cases) {
        // The panel's state is set directly rather than through the mouse, then repainted and read
        // back.
        bar->HotPart = c.hotPart;
        bar->Pressed = c.pressed;
        // A pressed thumb is drawn where the cursor took it: here the cursor has not moved.
        GetCursorPos(&bar->PressCursor);
        bar->PressThumbStart = info.xyThumbTop;
        Redraw(bar);
        const auto px = ScreenPixels({up, down, thumbEdge, thumbBody, grip, track});
        // Frame numbers start at 1 while the colour tables are indexed from 0, hence the minus
        // one.
        EXPECT_EQ(px[0], flatskin::kScrollbarColours[c.up - 1][kCentre]) << c.name << ": up arrow";
        EXPECT_EQ(px[1], flatskin::kScrollbarColours[c.down - 1][kCentre]) << c.name << ": down arrow";
        EXPECT_EQ(px[2], flatskin::kVertScrollThumbColours[c.thumb - 1][kTop]) << c.name << ": thumb's top zone";
        EXPECT_EQ(px[3], flatskin::kVertScrollThumbColours[c.thumb - 1][kCentre]) << c.name << ": thumb's centre";
        EXPECT_EQ(px[4], flatskin::kScrollbarColours[c.grip - 1][kCentre]) << c.name << ": grip";
        // The track keeps its first frame in every case.
        EXPECT_EQ(px[5], flatskin::kVertScrollColours[0][kCentre]) << c.name << ": track";
    }
    // Reset so the disabling cases start from a panel that is neither hot nor pressed.
    bar->HotPart = spNone;
    bar->Pressed = false;

    // A disabled bar, or the bar of a disabled tree: the track's frame 3 everywhere between the
    // arrows, and no thumb.
    struct Disabling {
        const char* name;
        std::function<void(bool off)> apply;
    };
    const Disabling ways[] = {
        {"the bar disabled", [&](bool off) { EnableScrollBar(h, SB_VERT, off ? ESB_DISABLE_BOTH : ESB_ENABLE_BOTH); }},
        {"the tree disabled", [&](bool off) { tree->SetEnabled(!off); }},
    };
    for (const Disabling& way : ways) {
        way.apply(true);
        Settle();
        Redraw(bar);
        const auto off = ScreenPixels({up, down, thumbBody, grip, track});
        // Disabled arrows keep their normal frames, 9 and 13.
        EXPECT_EQ(off[0], flatskin::kScrollbarColours[9 - 1][kCentre]) << way.name << ": up arrow";
        EXPECT_EQ(off[1], flatskin::kScrollbarColours[13 - 1][kCentre]) << way.name << ": down arrow";
        // The thumb's body, the grip and the track sample all show the track's frame 3, since no
        // thumb is drawn.
        for (size_t i = 2; i < off.size(); ++i)
            EXPECT_EQ(off[i], flatskin::kVertScrollColours[3 - 1][kCentre]) << way.name << ": track at sample " << i;
        // Re-enabled before the next way, so each way starts from an enabled bar and tree.
        way.apply(false);
        Settle();
    }
    Redraw(bar);
    EXPECT_EQ(ScreenPixel(grip), flatskin::kScrollbarColours[20 - 1][kCentre]) << "enabled again: the grip";
}

TEST_F(ScrollSkinnerTest, AHorizontalBarTheCornerAndTheBorderWearTheSkin) {
    // The wide item names overflow horizontally too, giving both bars and the corner between them.
    tk::TTreeView* tree = MakeTree(10, 10, 200, 150, 40, true);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    ASSERT_TRUE(BarVisible(h, OBJID_HSCROLL));
    ASSERT_TRUE(BarVisible(h, OBJID_VSCROLL));
    ASSERT_TRUE(skinner->HorzBar->Shown);
    // RDW_FRAME repaints the non-client area, where the border, the corner and the bars are drawn.
    RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Settle();

    const SCROLLBARINFO hinfo = BarInfo(h, OBJID_HSCROLL);
    const RECT& hr = hinfo.rcScrollBar;
    const RECT vr = BarInfo(h, OBJID_VSCROLL).rcScrollBar;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const LONG y = (hr.top + hr.bottom) / 2;
    const RECT window = WindowRectOf(h);
    const LONG middle = (window.top + window.bottom) / 2;
    // The corner sample takes its column from the vertical bar and its row from the horizontal
    // bar, the square where the two meet.
    const auto px = ScreenPixels({
        {hr.left + arrow / 2, y},                              // left arrow
        {hr.right - arrow / 2, y},                             // right arrow
        {(vr.left + vr.right) / 2, (hr.top + hr.bottom) / 2},  // the corner between the bars
        {window.left, middle},                                 // the border's outer ring
        {window.left + 1, middle},                             // and its inner ring
    });
    // Horizontal arrows in their normal state: the left arrow is frame 1 and the right arrow frame
    // 5.
    EXPECT_EQ(px[0], flatskin::kScrollbarColours[1 - 1][kCentre]) << "left arrow";
    EXPECT_EQ(px[1], flatskin::kScrollbarColours[5 - 1][kCentre]) << "right arrow";
    EXPECT_EQ(px[2], flatskin::kColourButtonFace) << "corner";
    EXPECT_EQ(px[3], flatskin::kColourButtonShadow) << "border, outer ring";
    EXPECT_EQ(px[4], flatskin::kColourButtonFace) << "border, inner ring";

    // The horizontal track and thumb: the track after the thumb, the thumb's left zone.
    const int thumbLeft = hr.left + hinfo.xyThumbTop, thumbRight = hr.left + hinfo.xyThumbBottom;
    // A sample is taken only when the track after the thumb, or the thumb itself, is longer than 6
    // pixels, so the point lands inside it.
    if (hr.right - arrow - thumbRight > 6) {
        EXPECT_EQ(ScreenPixel({(thumbRight + hr.right - arrow) / 2, y}), flatskin::kHorzScrollColours[0][kCentre])
            << "horizontal track";
    }
    if (thumbRight - thumbLeft > 6)
        EXPECT_EQ(ScreenPixel({thumbLeft + 2, y}), flatskin::kHorzScrollThumbColours[0][flatskin::zone::kLeft])
            << "horizontal thumb's left zone";
}

TEST_F(ScrollSkinnerTest, ABarShorterThanTwoArrowsShowsTwoHalfLengthArrows) {
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    // A client edge of 2 pixels above and below: the bar is arrow + 4 long, well short of two.
    tk::TTreeView* tree = MakeTree(10, 10, 200, arrow + 8, 20);
    HWND h = tree->Handle();
    ASSERT_TRUE(BarVisible(h, OBJID_VSCROLL));
    TSkinScrollbar* skinner = Skin(tree);
    Redraw(skinner->VertBar);
    const RECT r = BarInfo(h, OBJID_VSCROLL).rcScrollBar;
    const int length = r.bottom - r.top;
    ASSERT_LT(length, 2 * arrow);
    const int half = length / 2;
    const LONG x = (r.left + r.right) / 2;
    // Full-length arrows would put the down arrow over these first rows.
    const auto px = ScreenPixels({{x, r.top + half - 3}, {x, r.top + half + 2}, {x, r.bottom - 2}});
    EXPECT_EQ(px[0], flatskin::kScrollbarColours[9 - 1][kCentre]) << "up arrow, the bar's first half";
    EXPECT_EQ(px[1], flatskin::kScrollbarColours[13 - 1][kCentre]) << "down arrow, the bar's second half";
    EXPECT_EQ(px[2], flatskin::kScrollbarColours[13 - 1][kCentre]) << "down arrow";
}

// ---- real input ---------------------------------------------------------------------------------

// Every element of the vertical panel in its normal frame, with the mouse elsewhere.
void ExpectAllNormal(HWND tree, TWScrollbar* bar, const char* when) {
    // Moves the cursor to a screen point away from the panel, so nothing should be hot any more.
    MoveTo(POINT{5, 5});
    PumpFor(700);  // the panel hears of the leave through TrackMouseEvent's polling
    Redraw(bar);
    // The release must have cleared the press.
    EXPECT_FALSE(bar->Pressed) << when;
    const SCROLLBARINFO info = BarInfo(tree, OBJID_VSCROLL);
    const RECT& r = info.rcScrollBar;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const LONG x = (r.left + r.right) / 2;
    const int thumbTop = r.top + info.xyThumbTop, thumbBottom = r.top + info.xyThumbBottom;
    ASSERT_GT(thumbBottom - thumbTop, 20) << "a thumb long enough for its grip";
    const auto px =
        ScreenPixels({{x, r.top + arrow / 2}, {x, r.bottom - arrow / 2}, {x, (thumbTop + thumbBottom) / 2}});
    EXPECT_EQ(px[0], flatskin::kScrollbarColours[9 - 1][kCentre]) << when << ": up arrow";
    EXPECT_EQ(px[1], flatskin::kScrollbarColours[13 - 1][kCentre]) << when << ": down arrow";
    EXPECT_EQ(px[2], flatskin::kScrollbarColours[20 - 1][kCentre]) << when << ": grip";
}

TEST_F(ScrollSkinnerTest, APressOnTheDownArrowScrollsALineAndRepeatsWhileHeld) {
    tk::TTreeView* tree = MakeTree(10, 10, 200, 200, 60);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    const RECT r = BarInfo(h, OBJID_VSCROLL).rcScrollBar;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const POINT down{(r.left + r.right) / 2, r.bottom - arrow / 2};
    ASSERT_EQ(GetScrollPos(h, SB_VERT), 0);

    // A click: one line.
    {
        // The counter lives only for this block, so its hook is gone before the next block
        // installs another.
        LineDownCounter lines(h);
        // The press and release come from the helper thread, because the tree's native tracking
        // loop holds this thread until the release.
        DriveMouse([&] {
            MoveTo(down);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            SendMouse(MOUSEEVENTF_LEFTUP);
            Sleep(300);
        });
        // One click gives exactly one line-down request and moves the position from 0 to 1.
        EXPECT_EQ(lines.Count(), 1);
        EXPECT_EQ(GetScrollPos(h, SB_VERT), 1);
    }
    ExpectAllNormal(h, skinner->VertBar, "after the click");

    // Held: the native bar repeats; the arrow shows hot under the mouse, pressed meanwhile.
    {
        LineDownCounter lines(h);
        uint32_t hot = 0, whileHeld = 0;
        DriveMouse([&] {
            MoveTo(down);
            // The pause lets the panel hear the move and paint the arrow hot before it is sampled.
            Sleep(300);
            hot = ScreenPixel(down);
            SendMouse(MOUSEEVENTF_LEFTDOWN);
            // Held for 1.5 seconds so the native bar has time to repeat its line request several
            // times.
            Sleep(1500);
            whileHeld = ScreenPixel(down);
            SendMouse(MOUSEEVENTF_LEFTUP);
            Sleep(300);
        });
        EXPECT_GE(lines.Count(), 3) << "the line request repeats while the button is held";
        // The click already left the position at 1, and each counted line-down adds one more.
        EXPECT_EQ(GetScrollPos(h, SB_VERT), 1 + lines.Count()) << "one line each";
        // Frame 16 is the down arrow hot, and frame 14 is the down arrow pressed.
        EXPECT_EQ(hot, flatskin::kScrollbarColours[16 - 1][kCentre]) << "the down arrow under the mouse";
        EXPECT_EQ(whileHeld, flatskin::kScrollbarColours[14 - 1][kCentre]) << "the down arrow pressed";
    }
    ExpectAllNormal(h, skinner->VertBar, "after the hold");
}

TEST_F(ScrollSkinnerTest, AClickOnTheTrackScrollsAPage) {
    tk::TTreeView* tree = MakeTree(10, 10, 200, 200, 60);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    const SCROLLBARINFO info = BarInfo(h, OBJID_VSCROLL);
    const RECT& r = info.rcScrollBar;
    const int arrow = GetSystemMetrics(SM_CXHSCROLL);
    const POINT track{(r.left + r.right) / 2, (r.top + info.xyThumbBottom + r.bottom - arrow) / 2};
    ASSERT_GT(track.y, r.top + info.xyThumbBottom + 2);
    SCROLLINFO range{};
    range.cbSize = sizeof range;
    range.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &range));
    // A page longer than one line, so a page scroll can be told apart from a line scroll.
    ASSERT_GT(static_cast<int>(range.nPage), 1);
    ASSERT_EQ(range.nPos, 0);

    DriveMouse([&] {
        MoveTo(track);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    // One click in the page area after the thumb moves the position from 0 by exactly one page.
    EXPECT_EQ(GetScrollPos(h, SB_VERT), static_cast<int>(range.nPage));
    ExpectAllNormal(h, skinner->VertBar, "after the page");
}

TEST_F(ScrollSkinnerTest, DraggingTheThumbMovesThePosition) {
    // 40 items in a 250-pixel tree give a thumb over 40 long, with room below it for 40 pixels of
    // travel.
    tk::TTreeView* tree = MakeTree(10, 10, 200, 250, 40);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    const SCROLLBARINFO info = BarInfo(h, OBJID_VSCROLL);
    const RECT& r = info.rcScrollBar;
    const int thumbTop = r.top + info.xyThumbTop, thumbBottom = r.top + info.xyThumbBottom;
    ASSERT_GT(thumbBottom - thumbTop, 40);
    const LONG x = (r.left + r.right) / 2;
    const POINT grab{x, (thumbTop + thumbBottom) / 2};
    constexpr int kTravel = 40;
    ASSERT_LT(thumbBottom + kTravel, r.bottom - GetSystemMetrics(SM_CXHSCROLL)) << "room to drag";
    ASSERT_EQ(GetScrollPos(h, SB_VERT), 0);

    uint32_t movedThumb = 0, movedGrip = 0;
    DriveMouse([&] {
        MoveTo(grab);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(300);
        // Four 10-pixel steps, each followed by a pause so the tracking loop sees every move.
        for (int i = 1; i <= kTravel / 10; ++i) {
            MoveTo(POINT{grab.x, grab.y + 10 * i});
            Sleep(100);
        }
        Sleep(300);
        // Sampled while the button is still down: 8 pixels into the moved thumb, and the grip's
        // new middle.
        const auto px = ScreenPixels({{x, thumbTop + kTravel + 8}, {grab.x, grab.y + kTravel}});
        movedThumb = px[0];
        movedGrip = px[1];
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_GT(GetScrollPos(h, SB_VERT), 0) << "the drag scrolled the tree";
    // The pressed thumb (frame 2) and its pressed grip (frame 21) must follow the cursor.
    EXPECT_EQ(movedThumb, flatskin::kVertScrollThumbColours[2 - 1][kCentre]) << "the pressed thumb under the cursor";
    EXPECT_EQ(movedGrip, flatskin::kScrollbarColours[21 - 1][kCentre]) << "its pressed grip";
    ExpectAllNormal(h, skinner->VertBar, "after the drag");
}

// ---- unskinning ---------------------------------------------------------------------------------

TEST_F(ScrollSkinnerTest, UnskinningTakesThePanelsAwayAndTheNativeBarWorks) {
    tk::TTreeView* tree = MakeTree(10, 10, 200, 150, 60);
    HWND h = tree->Handle();
    TSkinScrollbar* skinner = Skin(tree);
    HWND panel = skinner->VertBar->Handle();
    ASSERT_TRUE(IsWindowVisible(panel));
    // Unskinning is expected to destroy the panels and clear VertBar even before the skinner is
    // deleted.
    skinner->RestoreColor();
    EXPECT_EQ(skinner->VertBar, nullptr);
    EXPECT_FALSE(IsWindow(panel));
    delete skinner;
    Settle();
    const RECT bar = BarInfo(h, OBJID_VSCROLL).rcScrollBar;
    // With the panel gone, hit testing at the bar's middle reaches the tree itself, so the native
    // bar gets the mouse.
    EXPECT_EQ(WindowFromPoint(POINT{(bar.left + bar.right) / 2, (bar.top + bar.bottom) / 2}), h);
}

}  // namespace
}  // namespace skin::testing
