/*
 * Builds and caches the checked-box pattern brush, and rebuilds it when the face or highlight
 * colour changes.
 */
#include "checked_pattern.h"

#include "colors.h"
#include "graphics.h"

namespace tk {
namespace {

struct Pattern {
    HBRUSH brush = nullptr;
    COLORREF face = 0, highlight = 0;
};

HBRUSH MakePatternBrush(COLORREF face, COLORREF highlight) {
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) SetPixel(dc, x, y, (x + y) % 2 == 0 ? face : highlight);
    SelectObject(dc, old);
    DeleteDC(dc);
    HBRUSH brush = CreatePatternBrush(bitmap);
    DeleteObject(bitmap);  // the brush keeps its own copy
    return brush;
}

}  // namespace

HBRUSH CheckedPatternBrush() {
    static Pattern pattern;
    const COLORREF face = ColorToRGB(clBtnFace), highlight = ColorToRGB(clBtnHighlight);
    // Comparing the cached colours with the current ones catches a system colour change; the old
    // brush is deleted before it is replaced.
    if (pattern.brush == nullptr || pattern.face != face || pattern.highlight != highlight) {
        if (pattern.brush != nullptr) DeleteObject(pattern.brush);
        pattern = {MakePatternBrush(face, highlight), face, highlight};
    }
    return pattern.brush;
}

}  // namespace tk
