/*
 * Draws one frame of a strip picture. StretchedFrame copies the chosen frame into a new bitmap the
 * size of the rectangle, and the public forms draw that bitmap through DrawTransparent, leaving
 * kKeyColour unpainted. The canvas form only passes its handle to the DC form.
 */
#include "strip_frame.h"

#include <memory>

#include "draw_transparent.h"
#include "skin_picture.h"

namespace skin {
namespace {

// The frame stretched to the rectangle's size in a bitmap of its own; nullptr when there is
// nothing to draw.
std::unique_ptr<tk::TBitmap> StretchedFrame(const RECT& rect, int frameCount, int frame, tk::TBitmap& strip) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || strip.Empty()) return nullptr;
    const int count = frameCount < 1 ? 1 : frameCount;
    // With 4 frames on a strip 92 wide, each frame is 23 wide, so frame 3 copies x 46 to 69. A
    // strip narrower than the count gives width 0 and nothing is drawn.
    const int frameWidth = strip.Width() / count;
    if (frameWidth <= 0) return nullptr;
    // A frame outside 1..count falls back to frame 1, so frame 0 or 5 of 4 copies x 0 to 23.
    const int index = frame < 1 || frame > count ? 1 : frame;
    auto target = std::make_unique<tk::TBitmap>();
    target->SetSize(width, height);
    HDC dc = target->Canvas().Handle();
    // COLORONCOLOR drops pixels instead of blending them, so no mixed colours appear next to the
    // key colour. The old mode is restored after the copy.
    const int oldMode = SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, 0, 0, width, height, strip.Canvas().Handle(), (index - 1) * frameWidth, 0, frameWidth,
               strip.Height(), SRCCOPY);
    SetStretchBltMode(dc, oldMode);
    return target;
}

}  // namespace

void DrawStripFrame(tk::TCanvas& canvas, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip) {
    DrawStripFrameDC(canvas.Handle(), rect, frameCount, frame, strip);
}

void DrawStripFrameDC(HDC dc, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip) {
    std::unique_ptr<tk::TBitmap> picture = StretchedFrame(rect, frameCount, frame, strip);
    if (picture) DrawTransparent(dc, rect, *picture, kKeyColour);
}

// Builds the same stretched frame and draws it with the same key colour as DrawStripFrameDC.
void BlitStripFrame(HDC dc, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip) {
    std::unique_ptr<tk::TBitmap> picture = StretchedFrame(rect, frameCount, frame, strip);
    if (picture) DrawTransparent(dc, rect, *picture, kKeyColour);
}

}  // namespace skin
