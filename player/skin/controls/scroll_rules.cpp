/*
 * Scroll-bar arithmetic with no window behind it: hit testing along the axis, arrows shortened on
 * short bars, strip frame numbers for each look, the clamped start of a dragged thumb, and a
 * rounding MulDiv. The proportional thumb of a scroll-bar control and the combo list's drag
 * position both scale through MulDivRounded, so painting and dragging round the same way.
 */
#include "scroll_rules.h"

#include <algorithm>
#include <cstdint>

namespace skin {

// The tests run in order along the bar: with arrowSize 17, thumb [40, 60) and trackLength 200, p
// 10 gives the first arrow, 30 page before, 50 the thumb, 100 page after and 190 the second arrow.
int ScrollHitTest(const BarGeometry& bar, int p) {
    if (p < bar.arrowSize) return spFirstArrow;
    if (p < bar.thumbStart) return spPageBefore;
    if (p < bar.thumbEnd) return spThumb;
    if (p < bar.trackLength - bar.arrowSize) return spPageAfter;
    return spSecondArrow;
}

int ArrowLength(int arrowSize, int barLength) {
    // A 30-pixel bar with 17-pixel arrows gets two arrows of 15.
    return barLength < 2 * arrowSize ? barLength / 2 : arrowSize;
}

ScrollLook LookOf(int part, int hotPart, bool pressed) {
    // Only the part under the mouse changes look, and spNone never does, even when hotPart is also
    // spNone.
    if (part != hotPart || part == spNone) return ScrollLook::Normal;
    return pressed ? ScrollLook::Pressed : ScrollLook::Hot;
}

namespace {

// The pressed frame follows the normal one; the hot one is hotOffset after it (3 for the arrows,
// whose strip keeps a disabled frame in between, 2 for the grips and the thumb).
int Offset(ScrollLook look, int hotOffset) {
    switch (look) {
        case ScrollLook::Pressed:
            return 1;
        case ScrollLook::Hot:
            return hotOffset;
        default:
            return 0;
    }
}

}  // namespace

int ArrowFrame(bool vertical, int part, ScrollLook look) {
    // A vertical second arrow drawn hot is frame 9 + 4 + 3 = 16; a horizontal first arrow drawn
    // pressed is 1 + 0 + 1 = 2.
    const int base = (vertical ? 9 : 1) + (part == spSecondArrow ? 4 : 0);
    return base + Offset(look, 3);
}

int GripFrame(bool vertical, ScrollLook look) {
    return (vertical ? 20 : 17) + Offset(look, 2);
}

int TrackFrame(bool enabled) {
    return enabled ? 1 : 3;
}

int ThumbFrame(ScrollLook look) {
    return 1 + Offset(look, 2);
}

int DraggedThumbStart(int pressThumbStart, int cursorTravel, int arrowSize, int trackLength, int oldStart, int oldEnd) {
    int start = pressThumbStart + cursorTravel;
    start = std::max(start, arrowSize);
    // The upper clamp runs last, so on a track too short for the thumb the start can end up below
    // arrowSize.
    start = std::min(start, trackLength - arrowSize - (oldEnd - oldStart));
    return start;
}

int MulDivRounded(int a, int b, int c) {
    if (c == 0) return -1;
    // The product is taken in 64 bits so a * b cannot overflow before the division.
    const int64_t product = static_cast<int64_t>(a) * b;
    const int64_t divisor = c;
    const bool negative = (product < 0) != (divisor < 0);
    const uint64_t magnitude = static_cast<uint64_t>(product < 0 ? -product : product);
    const uint64_t d = static_cast<uint64_t>(divisor < 0 ? -divisor : divisor);
    // Adding half the divisor rounds halves away from zero: 7 * 1 / 2 gives 4, and -7 * 1 / 2
    // gives -4.
    const int64_t rounded = static_cast<int64_t>((magnitude + d / 2) / d);
    return static_cast<int>(negative ? -rounded : rounded);
}

ThumbRange ControlThumb(const ScrollRange& range, int trackLength, int arrowSize) {
    const int span = range.nMax == range.nMin ? 9999999 : range.nMax - range.nMin;
    const int usable = trackLength - 2 * arrowSize;
    const bool atMin = range.nPos == range.nMin;
    ThumbRange thumb;
    int length = 0;
    if (range.nPage != 0) {
        // With trackLength 200 and arrowSize 17, usable is 166; for nMin 0, nMax 99, nPage 10,
        // length = 166 * 9 / 99 = 15, and nPos 50 gives a start of 84 + 17 = 101 and an end of
        // 116.
        length = MulDivRounded(usable, range.nPage - 1, span);
        if (length > 7) {
            thumb.start = atMin ? arrowSize : MulDivRounded(usable, range.nPos - range.nMin, span) + arrowSize;
        } else {
            // A thumb of 8 leaves usable - 8 pixels for it to travel, so the positions are scaled
            // over that span.
            length = 8;
            thumb.start = atMin ? arrowSize : MulDivRounded(usable - 8, range.nPos - range.nMin, span) + arrowSize;
        }
    } else {
        // Without a page, the thumb is one arrow long and travels over the track less three arrow
        // lengths.
        length = arrowSize;
        thumb.start =
            atMin ? arrowSize : MulDivRounded(trackLength - 3 * arrowSize, range.nPos - range.nMin, span) + arrowSize;
    }
    thumb.end = thumb.start + length;
    return thumb;
}

int ComboDragPosition(const ScrollRange& range, int thumbOffset, int travel, int track, int thumb) {
    const int room = track - thumb;
    // v is the thumb offset clamped to [0, room]; a negative room counts as 0.
    const int v = std::min(std::max(thumbOffset + travel, 0), std::max(room, 0));
    int pos = 0;
    int last = 0;
    if (range.nPage != 0) {
        // For nMin 0, nMax 99 and nPage 10, last is 90, so with room 100 a v of 50 asks for
        // position 45.
        last = range.nMax - range.nPage + 1;
        // The far end of the room is the last position, reached exactly.
        pos = room > 0 ? MulDivRounded(v, last - range.nMin, room) + range.nMin : range.nMin;
    } else {
        last = range.nMax;
        pos = room > 0 ? MulDivRounded(v, range.nMax - range.nMin, room) + range.nMin : range.nMin;
    }
    pos = std::min(pos, last);
    return std::max(pos, range.nMin);
}

}  // namespace skin
