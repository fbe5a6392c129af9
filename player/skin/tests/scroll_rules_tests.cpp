// The scroll bars' arithmetic: the part under a point, arrow lengths, the frames of the skin's
// strips by element and state, the dragged thumb and a scroll-bar control's thumb. Runs natively
// and inside skin_scroll_tests under wine.
#include <gtest/gtest.h>

#include <functional>

#include "scroll_rules.h"

namespace skin {
namespace {

TEST(ScrollRules, HitTestFindsTheFivePartsAlongTheBar) {
    // A 200-pixel bar with 16-pixel arrows and its thumb at [60, 100).
    const BarGeometry bar{16, 200, 60, 100};
    struct Case {
        int p, part;
    };
    const Case cases[] = {
        {-5, spFirstArrow}, {0, spFirstArrow},    {15, spFirstArrow},   {16, spPageBefore},
        {59, spPageBefore}, {60, spThumb},        {99, spThumb},        {100, spPageAfter},
        {183, spPageAfter}, {184, spSecondArrow}, {199, spSecondArrow}, {250, spSecondArrow},
    };
    for (const Case& c : cases) EXPECT_EQ(ScrollHitTest(bar, c.p), c.part) << "p = " << c.p;

    // A thumb against the first arrow leaves no page before it.
    EXPECT_EQ(ScrollHitTest(BarGeometry{16, 200, 16, 40}, 16), spThumb);
    // Without a thumb the track is one page area after the arrow.
    EXPECT_EQ(ScrollHitTest(BarGeometry{16, 200, 0, 0}, 50), spPageAfter);
}

TEST(ScrollRules, ArrowsAreHalvedOnABarShorterThanTwoArrows) {
    struct Case {
        int arrow, bar, length;
    };
    const Case cases[] = {{16, 200, 16}, {16, 32, 16}, {16, 31, 15}, {16, 26, 13}, {17, 9, 4}, {16, 0, 0}};
    for (const Case& c : cases) EXPECT_EQ(ArrowLength(c.arrow, c.bar), c.length) << c.bar << " px bar";
}

TEST(ScrollRules, TheLookFollowsTheHotPartAndThePress) {
    EXPECT_EQ(LookOf(spSecondArrow, spSecondArrow, false), ScrollLook::Hot);
    EXPECT_EQ(LookOf(spSecondArrow, spSecondArrow, true), ScrollLook::Pressed);
    EXPECT_EQ(LookOf(spSecondArrow, spFirstArrow, true), ScrollLook::Normal);
    EXPECT_EQ(LookOf(spThumb, spNone, false), ScrollLook::Normal);
    // A scroll code that names no part (SB_ENDSCROLL) leaves every element normal.
    for (int part : {spFirstArrow, spSecondArrow, spThumb}) EXPECT_EQ(LookOf(part, 8, true), ScrollLook::Normal);
    EXPECT_EQ(LookOf(spNone, spNone, false), ScrollLook::Normal);
}

TEST(ScrollRules, FramesOfEachElementByState) {
    struct Case {
        const char* element;
        std::function<int(ScrollLook)> frameOf;
        int normal, pressed, hot;
    };
    const Case cases[] = {
        {"left arrow", [](ScrollLook l) { return ArrowFrame(false, spFirstArrow, l); }, 1, 2, 4},
        {"right arrow", [](ScrollLook l) { return ArrowFrame(false, spSecondArrow, l); }, 5, 6, 8},
        {"up arrow", [](ScrollLook l) { return ArrowFrame(true, spFirstArrow, l); }, 9, 10, 12},
        {"down arrow", [](ScrollLook l) { return ArrowFrame(true, spSecondArrow, l); }, 13, 14, 16},
        {"horizontal grip", [](ScrollLook l) { return GripFrame(false, l); }, 17, 18, 19},
        {"vertical grip", [](ScrollLook l) { return GripFrame(true, l); }, 20, 21, 22},
        {"thumb", [](ScrollLook l) { return ThumbFrame(l); }, 1, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.frameOf(ScrollLook::Normal), c.normal) << c.element;
        EXPECT_EQ(c.frameOf(ScrollLook::Pressed), c.pressed) << c.element;
        EXPECT_EQ(c.frameOf(ScrollLook::Hot), c.hot) << c.element;
    }
    EXPECT_EQ(TrackFrame(true), 1);
    EXPECT_EQ(TrackFrame(false), 3);
}

TEST(ScrollRules, ADraggedThumbFollowsTheCursorInsideTheTrack) {
    // A 200-pixel bar, 16-pixel arrows, a 40-pixel thumb pressed at 50.
    EXPECT_EQ(DraggedThumbStart(50, 30, 16, 200, 50, 90), 80);
    EXPECT_EQ(DraggedThumbStart(50, -10, 16, 200, 50, 90), 40);
    EXPECT_EQ(DraggedThumbStart(50, -100, 16, 200, 50, 90), 16) << "stops at the first arrow";
    EXPECT_EQ(DraggedThumbStart(50, 500, 16, 200, 50, 90), 144) << "its end stops at the second arrow";
}

TEST(ScrollRules, MulDivRoundsToNearestAndRefusesAZeroDivisor) {
    EXPECT_EQ(MulDivRounded(168, 9, 100), 15);
    EXPECT_EQ(MulDivRounded(10, 1, 4), 3) << "2.5 rounds up";
    EXPECT_EQ(MulDivRounded(-10, 1, 4), -3) << "-2.5 rounds away from zero";
    EXPECT_EQ(MulDivRounded(7, 3, -2), -11);
    EXPECT_EQ(MulDivRounded(2000000000, 2, 4), 1000000000) << "no overflow in the product";
    EXPECT_EQ(MulDivRounded(5, 5, 0), -1);
}

TEST(ScrollRules, AScrollBarControlsThumbHasOneRuleEvenForAnEmptyRange) {
    // A 200-pixel bar with 16-pixel arrows: 168 usable pixels.
    struct Case {
        const char* name;
        ScrollRange range;
        int start, end;
    };
    const Case cases[] = {
        {"proportional, at the start", {0, 100, 10, 0}, 16, 31},
        {"proportional, half way", {0, 100, 10, 50}, 100, 115},
        {"short thumb drawn 8 long", {0, 1000, 10, 500}, 96, 104},
        {"no page: one arrow long", {0, 100, 0, 50}, 92, 108},
        {"empty range with a page: at the start, 8 long", {5, 5, 1, 5}, 16, 24},
        {"empty range without a page", {5, 5, 0, 5}, 16, 32},
        {"empty range, position off the minimum", {0, 0, 3, 4}, 16, 24},
    };
    for (const Case& c : cases) {
        const ThumbRange thumb = ControlThumb(c.range, 200, 16);
        EXPECT_EQ(thumb.start, c.start) << c.name;
        EXPECT_EQ(thumb.end, c.end) << c.name;
    }
}

TEST(ScrollRules, TheComboListDragMapsTheThumbsRoomOntoEveryPositionAndStopsAtTheEnds) {
    // A list of 40 items showing 10 (positions 0..30), or a range without a page (0..30). The
    // track between the arrows is 140 pixels, the thumb 40: 100 pixels of room.
    const ScrollRange paged{0, 39, 10, 0}, plain{0, 30, 0, 0};
    struct Case {
        const char* name;
        ScrollRange range;
        int offset, travel, pos;
    };
    const Case cases[] = {
        {"paged, not moved", paged, 0, 0, 0},
        {"paged, half way", paged, 0, 50, 15},
        {"paged, from a thumb already down the track", paged, 30, 20, 15},
        {"paged, one pixel short of the end: the last but one position", paged, 0, 98, 29},
        {"paged, at the end: the last position a page allows", paged, 0, 100, 30},
        {"paged, dragged past the end", paged, 0, 400, 30},
        {"paged, dragged above the start", paged, 10, -300, 0},
        {"no page, half way", plain, 0, 50, 15},
        {"no page, at the end: nMax", plain, 0, 100, 30},
        {"no page, past the end", plain, 20, 500, 30},
        {"an offset range", ScrollRange{100, 139, 10, 100}, 0, 100, 130},
    };
    for (const Case& c : cases) EXPECT_EQ(ComboDragPosition(c.range, c.offset, c.travel, 140, 40), c.pos) << c.name;

    // A thumb filling the whole track has no room: the position stays at the start.
    EXPECT_EQ(ComboDragPosition(paged, 0, 50, 40, 40), 0);
    EXPECT_EQ(ComboDragPosition(paged, 0, 50, 30, 40), 0);
}

}  // namespace
}  // namespace skin
