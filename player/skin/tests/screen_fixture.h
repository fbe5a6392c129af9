// What the skin tests on real windows share besides the toolkit's test environment and Pump:
// letting the queue settle, pumping for a while, the real mouse, and reading a window back from
// the screen.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "bitmap.h"

namespace skin::testing {

// Three rounds of the queue, each followed by a pause of pauseMs.
void Settle(DWORD pauseMs = 20);

// Pumps for at least ms milliseconds (timers and wine's polling need real time).
void PumpFor(DWORD ms);

// One mouse event through SendInput (dx, dy: a relative move's step).
void SendMouse(DWORD flags, int dx = 0, int dy = 0);
// Puts the cursor at a screen point and lets the window under it hear a real mouse move.
void MoveMouse(POINT screen);

// Pixels read back from the screen (or painted into the bitmap), from its top-left corner.
struct Capture {
    tk::TBitmap bitmap;
    int width = 0, height = 0;
    uint32_t At(int x, int y);
    uint32_t At(POINT p) { return At(p.x, p.y); }
    // Whether a pixel of area (clipped to the bitmap) has colour.
    bool Holds(uint32_t colour, const RECT& area) { return Bounds(colour, area).right > 0; }
    // The smallest rectangle around the pixels of colour inside area (clipped to the bitmap);
    // empty when there are none.
    RECT Bounds(uint32_t colour, const RECT& area);
};

enum class CaptureArea { Window, Client };

// What a capture asks the window to repaint first; with RDW_FRAME the non-client area too.
constexpr UINT kRepaint = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN;
constexpr UINT kRepaintWithFrame = kRepaint | RDW_FRAME;

// What the screen shows over window now (its whole rectangle or its client area); nothing is
// repainted.
std::unique_ptr<Capture> ReadScreen(HWND window, CaptureArea area = CaptureArea::Window);

// The same after the window (and its children) repainted itself with the redraw flags and the
// queue settled.
std::unique_ptr<Capture> CaptureWindow(HWND window, UINT redraw = kRepaint, CaptureArea area = CaptureArea::Window);

}  // namespace skin::testing
