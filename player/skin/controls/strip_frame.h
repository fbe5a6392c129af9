// One frame of a strip picture (equal frames side by side) stretched to a rectangle and drawn
// with the magenta key left unpainted: the glyphs of check boxes, radio buttons, the size grip
// and the scroll arrows. The three forms differ only in what they draw on.
#pragma once

#include <windows.h>

#include "bitmap.h"
#include "graphics.h"

namespace skin {

// Frame `frame` (from 1) of `frameCount` frames; the frame width is the strip width divided by
// the count (a count below 1 counts as 1). Nothing for an inverted rectangle or an empty strip.
void DrawStripFrame(tk::TCanvas& canvas, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip);
void DrawStripFrameDC(HDC dc, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip);
// The same through DrawTransparent (the path chosen for the platform).
void BlitStripFrame(HDC dc, const RECT& rect, int frameCount, int frame, tk::TBitmap& strip);

}  // namespace skin
