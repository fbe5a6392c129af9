// What the scroll-bar skinner tests share: bar information, screen pixels read with plain GDI
// (so a helper thread can read them while the GUI thread sits in a native tracking loop), and real
// mouse input driven from a helper thread while this thread pumps.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace skin::testing {

std::string Text(const RECT& r);
RECT WindowRectOf(HWND window);
SCROLLBARINFO BarInfo(HWND window, LONG id);
bool BarVisible(HWND window, LONG id);

// Screen pixels at the given screen points.
std::vector<uint32_t> ScreenPixels(const std::vector<POINT>& points);
uint32_t ScreenPixel(POINT p);

// Puts the cursor at p with a real move event, so the window under it hears of it. The event is a
// one-pixel step: longer relative steps are accelerated by the display.
void MoveTo(POINT p);
// Runs script on a helper thread while this thread pumps (and so runs any tracking loop the
// script's input starts) until the script is done.
void DriveMouse(const std::function<void()>& script);

}  // namespace skin::testing
