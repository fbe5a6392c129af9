// The brush menus and buttons fill a checked glyph box with: an 8 x 8 dither of clBtnFace and
// clBtnHighlight, pixel by pixel, so the box reads as "pressed in".
#pragma once

#include <windows.h>

namespace tk {

// The process's pattern brush for the current system colours; made again when they change.
// The brush belongs to the toolkit: callers must not delete it.
HBRUSH CheckedPatternBrush();

}  // namespace tk
