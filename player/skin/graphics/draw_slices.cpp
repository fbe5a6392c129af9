/*
 * Draws three-part horizontal skin pictures: a left cap, a middle and a right cap taken from one
 * frame. DrawThreeSlice tiles the middle into an off-screen strip, then blits that strip opaquely
 * or transparently. DrawBar writes straight onto the DC and stretches the middle, or squeezes the
 * whole frame when it is wider than the target.
 */
#include "draw_slices.h"

#include <algorithm>

namespace skin {
namespace {

// Copies source columns [from, from + width) of the frame to target columns [to, to + toWidth),
// both spanning their full height. Empty parts are skipped.
void CopyColumns(HDC target, int to, int top, int toWidth, int toHeight, HDC source, const SliceRect& frame, int from,
                 int width) {
    // Skipping non-positive sizes keeps StretchBlt from getting empty or mirrored extents.
    if (toWidth <= 0 || width <= 0) return;
    StretchBlt(target, to, top, toWidth, toHeight, source, frame.left + from, frame.top, width, frame.Height(),
               SRCCOPY);
}

}  // namespace

void DrawThreeSlice(tk::TCanvas& canvas, const RECT& rect, const SkinPicture& picture, int index) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (picture.Empty() || width <= 0 || height <= 0) return;
    const SliceRect frame = picture.Frame(index);
    // Negative margins count as zero.
    const int left = std::max(picture.margins.left, 0), right = std::max(picture.margins.right, 0);
    // For example, a frame 40 wide with caps of 8 and 8 leaves a middle of 24.
    const int middle = frame.Width() - left - right;

    tk::TBitmap strip;
    strip.SetSize(width, height);
    tk::TCanvas& stripCanvas = strip.Canvas();
    stripCanvas.Brush().SetColor(kKeyColour);  // what no part covers stays unpainted when drawn transparently
    stripCanvas.FillRect(RECT{0, 0, width, height});
    HDC to = stripCanvas.Handle(), from = picture.image->Canvas().Handle();
    SetStretchBltMode(to, COLORONCOLOR);
    CopyColumns(to, 0, 0, left, height, from, frame, 0, left);
    // With width 100 and caps of 8, tiles start at 8, 32, 56 and 80. The last tile reaches 104 and
    // is partly overwritten by the right cap drawn at 92.
    if (middle > 0)
        for (int x = left; x < width - right; x += middle)
            CopyColumns(to, x, 0, middle, height, from, frame, left, middle);
    CopyColumns(to, width - right, 0, right, height, from, frame, frame.Width() - right, right);

    if (picture.transparent) {
        strip.SetTransparent(true);
        strip.SetTransparentColor(kKeyColour);
        canvas.Draw(rect.left, rect.top, strip);
    } else if (middle > 0) {
        BitBlt(canvas.Handle(), rect.left, rect.top, width, height, strip.Canvas().Handle(), 0, 0, SRCCOPY);
    } else {  // only the caps were drawn
        HDC dc = canvas.Handle(), caps = strip.Canvas().Handle();
        BitBlt(dc, rect.left, rect.top, std::min(left, width), height, caps, 0, 0, SRCCOPY);
        // The clamp keeps the right cap's start inside the strip when the cap is wider than the
        // rect.
        const int rightFrom = std::max(width - right, 0);
        BitBlt(dc, rect.left + rightFrom, rect.top, width - rightFrom, height, caps, rightFrom, 0, SRCCOPY);
    }
}

void DrawBar(HDC dc, const RECT& rect, const SkinPicture& picture, int index) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (picture.Empty() || width <= 0 || height <= 0) return;
    const SliceRect frame = picture.Frame(index);
    HDC from = picture.image->Canvas().Handle();
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    // A frame wider than the target is squeezed whole into it, caps included.
    if (frame.Width() > width) {
        CopyColumns(dc, rect.left, rect.top, width, height, from, frame, 0, frame.Width());
    } else {
        const int left = std::max(picture.margins.left, 0), right = std::max(picture.margins.right, 0);
        CopyColumns(dc, rect.left, rect.top, left, height, from, frame, 0, left);
        // The middle is stretched here, not tiled as in DrawThreeSlice.
        CopyColumns(dc, rect.left + left, rect.top, width - left - right, height, from, frame, left,
                    frame.Width() - left - right);
        CopyColumns(dc, rect.right - right, rect.top, right, height, from, frame, frame.Width() - right, right);
    }
    // The mode is put back because the DC belongs to the caller.
    SetStretchBltMode(dc, oldMode);
}

}  // namespace skin
