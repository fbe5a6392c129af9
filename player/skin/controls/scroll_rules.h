// The arithmetic of a skinned scroll bar, apart from any window: which part of the bar a point
// falls on, how long the arrows are, which frame of the skin's strips each element shows in each
// state, where a dragged thumb is drawn, and the proportional thumb of a scroll-bar control.
// Lengths are pixels along the bar's axis, from the bar's start (the first arrow included).
// No <windows.h>, so the rules are unit-tested natively too.
#pragma once

namespace skin {

// The parts of a bar, numbered as the system's scroll codes (SB_LINEUP .. SB_THUMBTRACK).
enum ScrollPart : int {
    spNone = -1,
    spFirstArrow = 0,   // up or left
    spSecondArrow = 1,  // down or right
    spPageBefore = 2,   // the track before the thumb
    spPageAfter = 3,    // the track after the thumb
    spThumb = 5,
};

// A bar along its axis.
struct BarGeometry {
    int arrowSize = 0;    // the system's arrow length (SM_CXHSCROLL)
    int trackLength = 0;  // the whole bar, arrows included
    int thumbStart = 0;   // [thumbStart, thumbEnd) from the bar's start
    int thumbEnd = 0;
};

// The part at p (along the axis, from the bar's start).
int ScrollHitTest(const BarGeometry& bar, int p);

// An arrow's length: the system's, or half the bar (rounded down) when the bar is shorter than
// two of them.
int ArrowLength(int arrowSize, int barLength);

// The state an element is drawn in.
enum class ScrollLook { Normal, Pressed, Hot };

// The look of the element `part` while hotPart is under the mouse (or the scroll code last
// reported) and pressed says whether a press is being forwarded.
ScrollLook LookOf(int part, int hotPart, bool pressed);

// Frames (from 1) of the 23-frame "Scrollbar" strip: part spFirstArrow or spSecondArrow.
int ArrowFrame(bool vertical, int part, ScrollLook look);
int GripFrame(bool vertical, ScrollLook look);
// Frames of the track (4 frames) and of the thumb (its own count, at least 3).
int TrackFrame(bool enabled);
int ThumbFrame(ScrollLook look);

// Where the thumb is drawn while the user drags it: pressThumbStart (the system's thumb start at
// the press) moved by the cursor's travel, kept inside the track between the arrows, and as long
// as the thumb was (oldStart..oldEnd). Returns the new start; the end is start + old length.
int DraggedThumbStart(int pressThumbStart, int cursorTravel, int arrowSize, int trackLength, int oldStart, int oldEnd);

// The system's MulDiv: a * b / c rounded to nearest (halves away from zero), -1 when c is 0.
int MulDivRounded(int a, int b, int c);

// A scroll-bar control's range as GetScrollInfo gives it.
struct ScrollRange {
    int nMin = 0, nMax = 0, nPage = 0, nPos = 0;
};

// The thumb [start, end) of a scroll-bar control's bar: the one rule for painting it and for the
// press, so an empty range (nMax = nMin) counts as a span of 9999999 in both and never divides
// by zero. A proportional thumb shorter than 8 pixels is drawn 8 long; without a page the thumb
// is one arrow long.
struct ThumbRange {
    int start = 0, end = 0;
};
ThumbRange ControlThumb(const ScrollRange& range, int trackLength, int arrowSize);

// The position a combo list's own thumb drag asks for. thumbOffset is where the thumb started
// (from the end of the first arrow), travel how far the cursor has moved since the press, track
// the length between the arrows and thumb the thumb's length. The thumb's room (track - thumb)
// maps onto the range: its far end is the last position a page allows (nMax - nPage + 1), or nMax
// without a page; past either end the position stays there.
int ComboDragPosition(const ScrollRange& range, int thumbOffset, int travel, int track, int thumb);

}  // namespace skin
