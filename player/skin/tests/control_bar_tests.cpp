// The scroll-bar skinners that cover more than a toolkit control's own bars, on real windows of a
// shown form under the flat scroll skin: the panel over a scroll-bar control (a test-only
// foreign-named control over the system's "ScrollBar" class), the bars of plain windows (TSkinScrollbarH,
// over a list box and the list of a simple combo box), and the drop-down list's bar of a combo box
// (TComboxScrollBar) with its own thumb drag. Expected pixels come from the flat skins' colour
// header (one wine process with the other scroll tests).
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <string>
#include <vector>

#include "combox_scroll_bar.h"
#include "flat_skin_colours.h"
#include "form.h"
#include "gui_test_environment.h"
#include "screen_fixture.h"
#include "scroll_test_controls.h"
#include "scroll_test_support.h"
#include "shown_form_fixture.h"
#include "skin_combo_box.h"
#include "skin_control.h"
#include "skin_data_fixture.h"
#include "skin_scrollbar_h.h"
#include "w_scrollbar.h"

namespace skin::testing {
namespace {

using flatskin::zone::kCentre;
using flatskin::zone::kLeft;
using flatskin::zone::kTop;

uint32_t StripColour(int frame) {
    return flatskin::kScrollbarColours[frame - 1][kCentre];
}

void Redraw(TWScrollbar* bar) {
    RedrawWindow(bar->Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    Settle();
}

// A shown form under the flat scroll skin.
class BarSkinnerTest : public ShownFormTest {
protected:
    void SetUp() override {
        ShowForm("FLAT_SCROLL", 460, 380);
        if (HasFatalFailure()) return;
        ASSERT_NE(skin_.data->Scrollbar, nullptr);
        arrow_ = GetSystemMetrics(SM_CXHSCROLL);
    }

    int arrow_ = 0;
};

// ---- a scroll-bar control -----------------------------------------------------------------------

// A scroll-bar control of another family covered by a kind-2 panel. The panel's skinner here is
// the bare control skinner: it gives the panel its skin and stays out of the control's messages.
class ControlBarTest : public BarSkinnerTest {
protected:
    TScrollBar* MakeBar(TScrollBarKind kind, int min, int max, int page, int position) {
        auto* bar = new TAltScrollBar(form_);
        bar->SetKind(kind);
        bar->SetParent(form_);
        const int thick = GetSystemMetrics(SM_CXVSCROLL);
        if (kind == TScrollBarKind::sbVertical) bar->SetBounds(40, 20, thick, 220);
        else bar->SetBounds(80, 280, 260, thick);
        bar->SetMin(min);
        bar->SetMax(max);
        bar->SetPageSize(page);
        bar->SetPosition(position);
        bar->HandleNeeded();
        Settle();
        return bar;
    }
    TWScrollbar* Cover(TScrollBar* bar) {
        auto* skinner = new TSkinControl(bar);
        skinner->AttachControl(nullptr, skin_.data, false, nullptr);
        auto* panel = new TWScrollbar(skinner);
        panels_.push_back(panel);
        panel->AttachBar(skinner, bar, bkControl);
        Settle();
        return panel;
    }
    void TearDown() override {
        for (TWScrollbar* panel : panels_) delete panel;
        panels_.clear();
        BarSkinnerTest::TearDown();
    }
    // A point along the bar's axis (from its start), in the middle across it, on the screen.
    static POINT At(TScrollBar* bar, int along) {
        const RECT r = WindowRectOf(bar->Handle());
        return bar->Kind() == TScrollBarKind::sbVertical ? POINT{(r.left + r.right) / 2, r.top + along}
                                                         : POINT{r.left + along, (r.top + r.bottom) / 2};
    }
    static int Length(TScrollBar* bar) {
        const RECT r = WindowRectOf(bar->Handle());
        return bar->Kind() == TScrollBarKind::sbVertical ? r.bottom - r.top : r.right - r.left;
    }

    std::vector<TWScrollbar*> panels_;
};

TEST_F(ControlBarTest, ThePanelCoversTheWholeControlAndRunsTheWayItsKindSays) {
    TScrollBar* across = MakeBar(TScrollBarKind::sbHorizontal, 0, 100, 10, 0);
    TScrollBar* down = MakeBar(TScrollBarKind::sbVertical, 0, 100, 10, 0);
    for (TScrollBar* bar : {across, down}) {
        TWScrollbar* panel = Cover(bar);
        const bool vertical = bar->Kind() == TScrollBarKind::sbVertical;
        const RECT control = WindowRectOf(bar->Handle()), covered = WindowRectOf(panel->Handle());
        EXPECT_TRUE(EqualRect(&control, &covered)) << "panel " << Text(covered) << ", control " << Text(control);
        EXPECT_TRUE(IsWindowVisible(panel->Handle()));
        EXPECT_EQ(panel->Vertical, vertical ? 1 : 0);
        EXPECT_EQ(panel->TrackLength, Length(bar));
        EXPECT_EQ(WindowFromPoint(At(bar, Length(bar) / 2)), panel->Handle()) << "the panel takes the mouse";

        // Hidden with the control, placed again when it shows.
        bar->SetVisible(false);
        Settle();
        panel->Place(bar->Handle());
        EXPECT_FALSE(IsWindowVisible(panel->Handle()));
        bar->SetVisible(true);
        Settle();
        panel->Place(bar->Handle());
        EXPECT_TRUE(IsWindowVisible(panel->Handle()));
    }
}

TEST_F(ControlBarTest, ArrowsTrackAndThumbShowTheirFramesByStateAlongEitherAxis) {
    struct Axis {
        TScrollBarKind kind;
        int first, second, grip;  // normal frames
        const uint32_t (*track)[flatskin::zone::kCount];
        const uint32_t (*thumb)[flatskin::zone::kCount];
        flatskin::zone::Zone thumbStart, thumbEnd;  // the thumb's zones at its two ends
    };
    const Axis axes[] = {
        {TScrollBarKind::sbVertical, 9, 13, 20, flatskin::kVertScrollColours, flatskin::kVertScrollThumbColours, kTop,
         flatskin::zone::kBottom},
        {TScrollBarKind::sbHorizontal, 1, 5, 17, flatskin::kHorzScrollColours, flatskin::kHorzScrollThumbColours, kLeft,
         flatskin::zone::kRight},
    };
    struct State {
        const char* name;
        int hotPart;
        bool pressed;
        int firstOffset, secondOffset, thumbFrame, gripOffset;
    };
    const State states[] = {
        {"normal", spNone, false, 0, 0, 1, 0},
        {"first arrow hot", spFirstArrow, false, 3, 0, 1, 0},
        {"first arrow pressed", spFirstArrow, true, 1, 0, 1, 0},
        {"second arrow hot", spSecondArrow, false, 0, 3, 1, 0},
        {"second arrow pressed", spSecondArrow, true, 0, 1, 1, 0},
        {"thumb hot", spThumb, false, 0, 0, 3, 2},
        {"thumb pressed", spThumb, true, 0, 0, 2, 1},
    };
    for (const Axis& axis : axes) {
        // A page of 40 in 0..100: a thumb long enough for its zones and grip, at the start.
        TScrollBar* bar = MakeBar(axis.kind, 0, 100, 40, 0);
        TWScrollbar* panel = Cover(bar);
        const int length = Length(bar);
        ASSERT_GT(panel->ThumbEnd - panel->ThumbStart, 40);
        const POINT first = At(bar, arrow_ / 2), second = At(bar, length - arrow_ / 2);
        const POINT thumbEdge = At(bar, arrow_ + 2), grip = At(bar, (panel->ThumbStart + panel->ThumbEnd) / 2);
        const POINT track = At(bar, length - arrow_ - 3);
        EXPECT_EQ(panel->ThumbStart, arrow_) << "at the minimum the thumb starts after the first arrow";
        for (const State& s : states) {
            const std::string name =
                std::string(axis.kind == TScrollBarKind::sbVertical ? "vertical, " : "horizontal, ") + s.name;
            panel->HotPart = s.hotPart;
            panel->Pressed = s.pressed;
            Redraw(panel);
            const auto px = ScreenPixels({first, second, thumbEdge, grip, track});
            EXPECT_EQ(px[0], StripColour(axis.first + s.firstOffset)) << name << ": first arrow";
            EXPECT_EQ(px[1], StripColour(axis.second + s.secondOffset)) << name << ": second arrow";
            EXPECT_EQ(px[2], axis.thumb[s.thumbFrame - 1][axis.thumbStart]) << name << ": thumb's first zone";
            EXPECT_EQ(px[3], StripColour(axis.grip + s.gripOffset)) << name << ": grip";
            EXPECT_EQ(px[4], axis.track[0][kCentre]) << name << ": track";
        }
        panel->HotPart = spNone;
        panel->Pressed = false;

        // At the last position the thumb ends at the second arrow.
        bar->SetPosition(61);
        Redraw(panel);
        EXPECT_EQ(panel->ThumbEnd, length - arrow_);
        EXPECT_EQ(ScreenPixel(track), axis.thumb[0][axis.thumbEnd]) << "the thumb moved to the end";
        EXPECT_EQ(ScreenPixel(thumbEdge), axis.track[0][kCentre]) << "the track where the thumb was";

        // A disabled control: the disabled track everywhere between the arrows, no thumb.
        bar->SetEnabled(false);
        Settle();
        Redraw(panel);
        EXPECT_EQ(ScreenPixel(track), axis.track[2][kCentre]) << "disabled";
        EXPECT_EQ(ScreenPixel(grip), axis.track[2][kCentre]) << "disabled";
        bar->SetEnabled(true);
        Settle();
    }
}

TEST_F(ControlBarTest, AnEmptyRangeShowsTheThumbAtTheStartAndAPressFindsItThere) {
    // nMax = nMin: the thumb rule counts a span of 9999999, for the paint and for the press alike.
    TScrollBar* bar = MakeBar(TScrollBarKind::sbVertical, 5, 5, 0, 5);
    TWScrollbar* panel = Cover(bar);
    Redraw(panel);
    EXPECT_EQ(panel->ThumbStart, arrow_);
    EXPECT_EQ(panel->ThumbEnd, 2 * arrow_) << "without a page the thumb is one arrow long";
    // The thumb is as long as the grip, which covers it.
    EXPECT_EQ(ScreenPixel(At(bar, arrow_ + arrow_ / 2)), StripColour(20));
    EXPECT_EQ(ScreenPixel(At(bar, 2 * arrow_ + arrow_ / 2)), flatskin::kVertScrollColours[0][kCentre]) << "the track";

    const POINT thumb = At(bar, arrow_ + arrow_ / 2);
    DriveMouse([&] {
        MoveTo(thumb);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(200);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(200);
    });
    EXPECT_EQ(panel->PressThumbStart, arrow_) << "the press read the thumb where the paint drew it";
    EXPECT_EQ(panel->HotPart, spThumb);
    EXPECT_EQ(bar->Position(), 5);
}

TEST_F(ControlBarTest, RealPressesOnTheArrowsAndTheThumbReachTheControl) {
    TScrollBar* bar = MakeBar(TScrollBarKind::sbVertical, 0, 100, 10, 0);
    TWScrollbar* panel = Cover(bar);
    const int length = Length(bar);
    const POINT down = At(bar, length - arrow_ / 2);

    // Under the mouse the arrow is hot; a click moves one line and leaves it hot, not pressed.
    uint32_t hot = 0, whileHeld = 0;
    DriveMouse([&] {
        MoveTo(down);
        Sleep(300);
        hot = ScreenPixel(down);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        whileHeld = ScreenPixel(down);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_EQ(hot, StripColour(16)) << "the down arrow under the mouse";
    EXPECT_EQ(whileHeld, StripColour(14)) << "the down arrow pressed";
    EXPECT_EQ(bar->Position(), 1) << "one line";
    EXPECT_FALSE(panel->Pressed);

    // Held, the control's own tracking repeats the line.
    DriveMouse([&] {
        MoveTo(down);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(1500);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_GE(bar->Position(), 4) << "the line repeats while the button is held";
    const int held = bar->Position();

    // A thumb drag moves the position by the travel, and the thumb is drawn where it went.
    Redraw(panel);
    const int grabAt = (panel->ThumbStart + panel->ThumbEnd) / 2;
    constexpr int kTravel = 60;
    DriveMouse([&] {
        MoveTo(At(bar, grabAt));
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(200);
        for (int i = 1; i <= kTravel / 10; ++i) {
            MoveTo(At(bar, grabAt + 10 * i));
            Sleep(80);
        }
        Sleep(200);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    const int usable = length - 2 * arrow_;
    EXPECT_GT(bar->Position(), held + (kTravel * 100 / usable) / 2) << "the drag moved the position";
    MoveTo(POINT{5, 5});
    PumpFor(700);
    Redraw(panel);
    EXPECT_GT(panel->ThumbStart, arrow_ + kTravel / 2);
    EXPECT_EQ(ScreenPixel(At(bar, (panel->ThumbStart + panel->ThumbEnd) / 2)), StripColour(20))
        << "the grip, normal again, at the new place";
    EXPECT_EQ(ScreenPixel(down), StripColour(13)) << "the down arrow normal again";
}

// ---- plain windows: TSkinScrollbarH ----------------------------------------------------------------

class WindowBarTest : public BarSkinnerTest {};

TEST_F(WindowBarTest, AListBoxWithOnlyAHorizontalBarGetsThatPanelAndItComesAndGoesWithTheWindow) {
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_HSCROLL | LBS_NOINTEGRALHEIGHT, 20, 20, 200, 120,
                                form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(list, nullptr);
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"A short list with a long line"));
    SendMessageW(list, LB_SETHORIZONTALEXTENT, 800, 0);
    Settle();
    ASSERT_TRUE(BarVisible(list, OBJID_HSCROLL));
    ASSERT_FALSE(BarVisible(list, OBJID_VSCROLL));

    auto* skinner = new TSkinScrollbarH(nullptr);
    skinner->AttachWindow(list, skin_.data, nullptr, nullptr);
    Settle();
    ASSERT_NE(skinner->HorzBar, nullptr);
    EXPECT_TRUE(skinner->HorzBar->Shown);
    EXPECT_FALSE(skinner->VertBar->Shown);
    const SCROLLBARINFO info = BarInfo(list, OBJID_HSCROLL);
    const RECT& bar = info.rcScrollBar;
    const RECT covered = WindowRectOf(skinner->HorzBar->Handle());
    EXPECT_TRUE(EqualRect(&covered, &bar)) << "panel " << Text(covered) << ", bar " << Text(bar);

    const LONG y = (bar.top + bar.bottom) / 2;
    const auto px = ScreenPixels({{bar.left + arrow_ / 2, y},
                                  {bar.right - arrow_ / 2, y},
                                  {bar.left + info.xyThumbTop + 2, y},
                                  {(bar.left + info.xyThumbBottom + bar.right - arrow_) / 2, y}});
    EXPECT_EQ(px[0], StripColour(1)) << "left arrow";
    EXPECT_EQ(px[1], StripColour(5)) << "right arrow";
    EXPECT_EQ(px[2], flatskin::kHorzScrollThumbColours[0][kLeft]) << "thumb's left zone";
    EXPECT_EQ(px[3], flatskin::kHorzScrollColours[0][kCentre]) << "track";

    // The window scrolls: the scroll code shows on the panel until the next one.
    SendMessageW(list, WM_HSCROLL, SB_LINERIGHT, 0);
    EXPECT_EQ(skinner->HorzBar->HotPart, SB_LINERIGHT);
    SendMessageW(list, WM_HSCROLL, SB_ENDSCROLL, 0);
    Settle();

    // Hidden, the window takes the panel with it; shown, the panel comes back over the bar.
    ShowWindow(list, SW_HIDE);
    Settle();
    EXPECT_FALSE(IsWindowVisible(skinner->HorzBar->Handle()));
    ShowWindow(list, SW_SHOW);
    Settle();
    EXPECT_TRUE(IsWindowVisible(skinner->HorzBar->Handle()));

    // Unskinned: the panels go, the native bar takes the mouse again.
    HWND panel = skinner->HorzBar->Handle();
    skinner->RestoreColor();
    EXPECT_EQ(skinner->HorzBar, nullptr);
    EXPECT_FALSE(IsWindow(panel));
    delete skinner;
    Settle();
    EXPECT_EQ(WindowFromPoint(POINT{(bar.left + bar.right) / 2, y}), list);
    DestroyWindow(list);
}

TEST_F(WindowBarTest, BothBarsOfAPlainWindowAndTheCornerBetweenThemWearTheSkin) {
    HWND list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", nullptr,
                                WS_CHILD | WS_VISIBLE | WS_HSCROLL | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, 20, 20, 200,
                                150, form_->Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
    for (int i = 0; i < 40; ++i) {
        const std::wstring text = L"Line " + std::to_wstring(i);
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessageW(list, LB_SETHORIZONTALEXTENT, 800, 0);
    Settle();
    auto* skinner = new TSkinScrollbarH(nullptr);
    skinner->AttachWindow(list, skin_.data, nullptr, nullptr);
    RedrawWindow(list, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_UPDATENOW);
    Settle();
    ASSERT_TRUE(skinner->HorzBar->Shown);
    ASSERT_TRUE(skinner->VertBar->Shown);
    const RECT h = BarInfo(list, OBJID_HSCROLL).rcScrollBar, v = BarInfo(list, OBJID_VSCROLL).rcScrollBar;
    const LONG x = (v.left + v.right) / 2;
    const auto px = ScreenPixels({{x, v.top + arrow_ / 2}, {x, v.bottom - arrow_ / 2}, {x, (h.top + h.bottom) / 2}});
    EXPECT_EQ(px[0], StripColour(9)) << "up arrow";
    EXPECT_EQ(px[1], StripColour(13)) << "down arrow";
    EXPECT_EQ(px[2], flatskin::kColourButtonFace) << "the corner";
    delete skinner;
    DestroyWindow(list);
}

// ---- combo boxes: the lists' skinners --------------------------------------------------------------

class ComboListTest : public BarSkinnerTest {
protected:
    TComboBox* MakeCombo(TComboBoxStyle style, int items) {
        auto* combo = new TComboBox(form_);
        combo->SetStyle(style);
        combo->SetParent(form_);
        combo->SetBounds(20, 20, 180, style == TComboBoxStyle::csSimple ? 200 : 260);
        combo->SetItemCount(items);
        combo->HandleNeeded();
        Settle();
        return combo;
    }
    TSkinComBox* Skin(TComboBox* combo) {
        auto* skinner = new TSkinComBox(combo);
        skinner->AttachControl(nullptr, skin_.data, false, nullptr);
        Settle();
        return skinner;
    }
    static HWND ListOf(TComboBox* combo) {
        COMBOBOXINFO info{};
        info.cbSize = sizeof info;
        GetComboBoxInfo(combo->Handle(), &info);
        return info.hwndList;
    }
    static void Drop(TComboBox* combo, bool down) {
        SendMessageW(combo->Handle(), CB_SHOWDROPDOWN, down ? TRUE : FALSE, 0);
        Settle();
    }
};

TEST_F(ComboListTest, EachListGetsItsSkinnerAndASimpleCombosListIsCoveredByPanels) {
    TComboBox* simple = MakeCombo(TComboBoxStyle::csSimple, 40);
    TSkinComBox* simpleSkinner = Skin(simple);
    ASSERT_NE(simpleSkinner->ListSkinner, nullptr);
    EXPECT_EQ(simpleSkinner->ListSkinner->ClassName(), L"TSkinScrollbarH");
    EXPECT_EQ(simpleSkinner->DropListSkinner, nullptr);
    auto* listBars = dynamic_cast<TSkinScrollbarH*>(simpleSkinner->ListSkinner);
    ASSERT_NE(listBars, nullptr);
    HWND list = ListOf(simple);
    ASSERT_TRUE(BarVisible(list, OBJID_VSCROLL));
    const RECT bar = BarInfo(list, OBJID_VSCROLL).rcScrollBar;
    const RECT covered = WindowRectOf(listBars->VertBar->Handle());
    EXPECT_TRUE(EqualRect(&covered, &bar)) << "panel " << Text(covered) << ", bar " << Text(bar);
    EXPECT_EQ(ScreenPixel(POINT{(bar.left + bar.right) / 2, bar.bottom - arrow_ / 2}), StripColour(13));

    // A real click on the skinned down arrow scrolls the list a line.
    DriveMouse([&] {
        MoveTo(POINT{(bar.left + bar.right) / 2, bar.bottom - arrow_ / 2});
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 1);

    TComboBox* dropDown = MakeCombo(TComboBoxStyle::csDropDownList, 40);
    TSkinComBox* dropSkinner = Skin(dropDown);
    ASSERT_NE(dropSkinner->DropListSkinner, nullptr);
    EXPECT_EQ(dropSkinner->DropListSkinner->ClassName(), L"TComboxScrollBar");
    EXPECT_EQ(dropSkinner->DropListSkinner->Handle, ListOf(dropDown));
    EXPECT_EQ(dropSkinner->ListSkinner, nullptr);

    // Unskinning frees the lists' skinners and their panels.
    HWND panel = listBars->VertBar->Handle();
    simpleSkinner->RestoreColor();
    dropSkinner->RestoreColor();
    EXPECT_EQ(simpleSkinner->ListSkinner, nullptr);
    EXPECT_EQ(dropSkinner->DropListSkinner, nullptr);
    EXPECT_FALSE(IsWindow(panel));
}

TEST_F(ComboListTest, TheDroppedListsBarIsPaintedFromTheSkinAndStaysSoWhenTheListScrollsItself) {
    TComboBox* combo = MakeCombo(TComboBoxStyle::csDropDownList, 40);
    Skin(combo);
    HWND list = ListOf(combo);
    Drop(combo, true);
    ASSERT_TRUE(IsWindowVisible(list));

    auto expectSkinned = [&](const char* when) {
        const SCROLLBARINFO info = BarInfo(list, OBJID_VSCROLL);
        const RECT& r = info.rcScrollBar;
        ASSERT_GT(info.xyThumbBottom - info.xyThumbTop, 20) << when;
        const LONG x = (r.left + r.right) / 2;
        const int thumbTop = r.top + info.xyThumbTop, thumbBottom = r.top + info.xyThumbBottom;
        const auto px = ScreenPixels({{x, r.top + arrow_ / 2},
                                      {x, r.bottom - arrow_ / 2},
                                      {x, (thumbTop + thumbBottom) / 2},
                                      {x, thumbTop + 2}});
        EXPECT_EQ(px[0], StripColour(9)) << when << ": up arrow";
        EXPECT_EQ(px[1], StripColour(13)) << when << ": down arrow";
        EXPECT_EQ(px[2], StripColour(20)) << when << ": grip";
        EXPECT_EQ(px[3], flatskin::kVertScrollThumbColours[0][kTop]) << when << ": thumb";
    };
    expectSkinned("dropped");
    // The list moves its own bar (the system redraws the native one at once).
    SendMessageW(list, LB_SETTOPINDEX, 15, 0);
    Settle();
    expectSkinned("after the list scrolled itself");
    SendMessageW(list, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    Settle();
    expectSkinned("after a wheel turn");
    Drop(combo, false);
}

// ---- the drop-down list's thumb drag ---------------------------------------------------------------

// What the list heard while a drag ran, and what the test's timers do inside the drag's loop.
struct DragRecord {
    HWND list = nullptr;
    std::vector<std::pair<int, int>> scrolls;  // (code, position) of the WM_VSCROLL sent to the list
    POINT moveTo{};
    std::function<void()> ending;
};
DragRecord* g_drag = nullptr;

LRESULT CALLBACK RecordScrolls(int code, WPARAM wparam, LPARAM lparam) {
    const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
    if (code == HC_ACTION && g_drag != nullptr && call->hwnd == g_drag->list && call->message == WM_VSCROLL)
        g_drag->scrolls.emplace_back(LOWORD(call->wParam), static_cast<short>(HIWORD(call->wParam)));
    return CallNextHookEx(nullptr, code, wparam, lparam);
}

void CALLBACK MoveTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    SetCursorPos(g_drag->moveTo.x, g_drag->moveTo.y);
    PostMessageW(g_drag->list, WM_MOUSEMOVE, MK_LBUTTON, 0);
}

void CALLBACK EndTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    g_drag->ending();
}

// Processor time this thread has used, user and kernel.
double ThreadCpuMs() {
    FILETIME created{}, exited{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    auto ms = [](const FILETIME& t) {
        return static_cast<double>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
    };
    return ms(kernel) + ms(user);
}

// A drag that never ends would hang the whole test program: this ends it anyway (and the case fails
// on the duration).
void CALLBACK RescueTimer(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(g_drag->list, WM_LBUTTONUP, 0, 0);
}

TEST_F(ComboListTest, TheThumbDragFollowsTheCursorAndEndsOnReleaseOrWhenCutShortAlwaysWithTheFinalPosition) {
    TComboBox* combo = MakeCombo(TComboBoxStyle::csDropDownList, 40);
    TSkinComBox* skinner = Skin(combo);
    auto* bar = dynamic_cast<TComboxScrollBar*>(skinner->DropListSkinner);
    ASSERT_NE(bar, nullptr);
    HWND list = ListOf(combo);
    HWND formWindow = form_->Handle();

    struct Ending {
        const char* name;
        std::function<void()> end;
        bool quit;  // the loop took a WM_QUIT: it is in the queue again afterwards
    };
    const Ending endings[] = {
        {"the release", [&] { PostMessageW(list, WM_LBUTTONUP, 0, 0); }, false},
        {"WM_CANCELMODE", [&] { SendMessageW(list, WM_CANCELMODE, 0, 0); }, false},
        {"the capture taken by another window", [&] { SetCapture(formWindow); }, false},
        {"the capture released", [&] { ReleaseCapture(); }, false},
        {"Esc", [&] { PostMessageW(list, WM_KEYDOWN, VK_ESCAPE, 0); }, false},
        {"WM_QUIT", [&] { PostQuitMessage(7); }, true},
    };
    HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROC, RecordScrolls, nullptr, GetCurrentThreadId());
    for (const Ending& e : endings) {
        SendMessageW(list, LB_SETTOPINDEX, 0, 0);
        Drop(combo, true);
        ASSERT_TRUE(IsWindowVisible(list)) << e.name;
        const SCROLLBARINFO info = BarInfo(list, OBJID_VSCROLL);
        const RECT& r = info.rcScrollBar;
        const POINT grab{(r.left + r.right) / 2, r.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
        SetCursorPos(grab.x, grab.y);

        DragRecord record;
        record.list = list;
        // Half the thumb's room further down: about half of the 31 top positions.
        const int room = r.bottom - r.top - 2 * arrow_ - (info.xyThumbBottom - info.xyThumbTop);
        record.moveTo = POINT{grab.x, grab.y + room / 2};
        record.ending = e.end;
        g_drag = &record;
        const UINT_PTR timers[] = {SetTimer(nullptr, 0, 100, MoveTimer), SetTimer(nullptr, 0, 400, EndTimer),
                                   SetTimer(nullptr, 0, 5000, RescueTimer)};

        const auto started = std::chrono::steady_clock::now();
        const double cpuBefore = ThreadCpuMs();
        SendMessageW(list, WM_NCLBUTTONDOWN, HTVSCROLL, MAKELPARAM(grab.x, grab.y));
        const double cpu = ThreadCpuMs() - cpuBefore;
        const auto took = std::chrono::steady_clock::now() - started;
        const double wall = std::chrono::duration<double, std::milli>(took).count();
        // Spinning on an empty queue costs this thread about half the time (the rest is the server's).
        EXPECT_LT(cpu, wall / 4) << e.name << ": the drag waits for input instead of spinning (" << cpu << " ms of "
                                 << wall << " ms)";
        for (UINT_PTR timer : timers) KillTimer(nullptr, timer);
        EXPECT_LT(took, std::chrono::seconds(3)) << e.name << ": the drag ended";
        EXPECT_FALSE(bar->Dragging) << e.name;
        EXPECT_NE(GetCapture(), list) << e.name << ": the capture went back";
        ReleaseCapture();

        // The queue right after the drag: the end of the scroll, and the quit when one was taken
        // (which a filtered peek returns too, once nothing else matches).
        MSG msg{};
        bool ended = false, quit = false;
        while (PeekMessageW(&msg, list, WM_VSCROLL, WM_VSCROLL, PM_REMOVE) ||
               PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true;
                EXPECT_EQ(msg.wParam, 7u) << e.name << ": the quit code kept";
                continue;
            }
            if (LOWORD(msg.wParam) == SB_ENDSCROLL) ended = true;
            DispatchMessageW(&msg);
        }
        EXPECT_TRUE(ended) << e.name << ": SB_ENDSCROLL posted";
        EXPECT_EQ(quit, e.quit) << e.name;
        g_drag = nullptr;

        // One thumb-track to the position under the cursor, then the final position, the same.
        ASSERT_GE(record.scrolls.size(), 2u) << e.name;
        const auto track = record.scrolls.front();
        const auto final = record.scrolls.back();
        EXPECT_EQ(track.first, SB_THUMBTRACK) << e.name;
        EXPECT_GT(track.second, 10) << e.name;
        EXPECT_LT(track.second, 20) << e.name;
        EXPECT_EQ(final.first, SB_THUMBPOSITION) << e.name;
        EXPECT_EQ(final.second, track.second) << e.name;
        EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), track.second) << e.name << ": the list followed";
        Drop(combo, false);
    }
    UnhookWindowsHookEx(hook);
}

TEST_F(ComboListTest, RealPressesOnTheDroppedListsBarDragTheThumbOrGoToTheNativeBar) {
    TComboBox* combo = MakeCombo(TComboBoxStyle::csDropDownList, 40);
    TSkinComBox* skinner = Skin(combo);
    auto* bar = dynamic_cast<TComboxScrollBar*>(skinner->DropListSkinner);
    ASSERT_NE(bar, nullptr);
    HWND list = ListOf(combo);
    Drop(combo, true);
    SCROLLBARINFO info = BarInfo(list, OBJID_VSCROLL);
    const RECT r = info.rcScrollBar;
    const LONG x = (r.left + r.right) / 2;

    // On the thumb: the list follows the drag, and the release ends it.
    const POINT grab{x, r.top + (info.xyThumbTop + info.xyThumbBottom) / 2};
    DriveMouse([&] {
        MoveTo(grab);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        Sleep(200);
        for (int i = 1; i <= 4; ++i) {
            MoveTo(POINT{grab.x, grab.y + 10 * i});
            Sleep(80);
        }
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_FALSE(bar->Dragging);
    const LRESULT dragged = SendMessageW(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_GT(dragged, 3) << "the list followed the thumb 40 pixels down";
    ASSERT_TRUE(IsWindowVisible(list));
    info = BarInfo(list, OBJID_VSCROLL);
    EXPECT_EQ(ScreenPixel(POINT{x, r.top + (info.xyThumbTop + info.xyThumbBottom) / 2}), StripColour(20))
        << "the grip where the thumb went";

    // On the track below the thumb: the native bar pages.
    const POINT track{x, (r.top + info.xyThumbBottom + r.bottom - arrow_) / 2};
    ASSERT_GT(track.y, r.top + info.xyThumbBottom + 2);
    DriveMouse([&] {
        MoveTo(track);
        SendMouse(MOUSEEVENTF_LEFTDOWN);
        SendMouse(MOUSEEVENTF_LEFTUP);
        Sleep(300);
    });
    EXPECT_FALSE(bar->Dragging);
    EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), dragged) << "the track press scrolled a page";
    Drop(combo, false);
}

}  // namespace
}  // namespace skin::testing
