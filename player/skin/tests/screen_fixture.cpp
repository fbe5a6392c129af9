/*
 * Drives and inspects real windows for the skin tests. Settle and PumpFor run the toolkit's Pump
 * in a loop with sleeps in between. The mouse helpers inject input through SendInput. ReadScreen
 * copies the screen pixels over a window into a Capture's bitmap, which At and Bounds then query.
 * CaptureWindow forces a repaint, settles the queue and only then reads back, so the pixels show
 * the window's fresh paint.
 */
#include <gtest/gtest.h>

#include "screen_fixture.h"

#include <algorithm>
#include <climits>

#include "gui_test_environment.h"
#include "skin_data_fixture.h"

namespace skin::testing {

void Settle(DWORD pauseMs) {
    for (int i = 0; i < 3; ++i) {
        tk::testing_support::Pump();
        Sleep(pauseMs);
    }
}

void PumpFor(DWORD ms) {
    const DWORD start = GetTickCount();
    // The tick counts are unsigned, so this difference stays correct even when GetTickCount wraps
    // around between start and now.
    while (GetTickCount() - start < ms) {
        tk::testing_support::Pump();
        Sleep(20);
    }
}

void SendMouse(DWORD flags, int dx, int dy) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    input.mi.dx = dx;
    input.mi.dy = dy;
    SendInput(1, &input, sizeof input);
}

void MoveMouse(POINT screen) {
    SetCursorPos(screen.x, screen.y);
    // SetCursorPos only places the cursor; the relative move of zero pixels then queues a real
    // input event at that spot for the window underneath.
    SendMouse(MOUSEEVENTF_MOVE);
    Settle();
}

uint32_t Capture::At(int x, int y) {
    return PixelAt(bitmap, x, y);
}

RECT Capture::Bounds(uint32_t colour, const RECT& area) {
    // The rectangle starts inverted (left and top at INT_MAX, right and bottom at 0) so the first
    // match sets all four edges; one matching pixel at (3, 5) gives {3, 5, 4, 6}.
    RECT found{INT_MAX, INT_MAX, 0, 0};
    // Area is clipped to the bitmap and to zero, so At is only ever asked for pixels inside the
    // bitmap.
    const int right = std::min<int>(area.right, bitmap.Width());
    const int bottom = std::min<int>(area.bottom, bitmap.Height());
    for (int y = std::max<int>(area.top, 0); y < bottom; ++y)
        for (int x = std::max<int>(area.left, 0); x < right; ++x)
            if (At(x, y) == colour) {
                found.left = std::min<int>(found.left, x);
                found.top = std::min<int>(found.top, y);
                found.right = std::max<int>(found.right, x + 1);
                found.bottom = std::max<int>(found.bottom, y + 1);
            }
    // Right still 0 means no pixel matched; the all-zero rectangle makes Holds, which tests right
    // > 0, return false.
    if (found.right == 0) return RECT{};
    return found;
}

std::unique_ptr<Capture> ReadScreen(HWND window, CaptureArea area) {
    POINT origin{0, 0};
    RECT r{};
    // GetClientRect yields only a size with its origin at 0, 0, so ClientToScreen on a zero point
    // supplies the client area's top-left on screen.
    if (area == CaptureArea::Client) {
        GetClientRect(window, &r);
        ClientToScreen(window, &origin);
    } else {
        GetWindowRect(window, &r);
        origin = POINT{r.left, r.top};
    }
    auto capture = std::make_unique<Capture>();
    capture->width = r.right - r.left;
    capture->height = r.bottom - r.top;
    capture->bitmap.SetSize(capture->width, capture->height);
    // The copy comes from the screen's DC, so anything lying over the window at that spot is
    // captured as well.
    HDC screen = GetDC(nullptr);
    BitBlt(capture->bitmap.Canvas().Handle(), 0, 0, capture->width, capture->height, screen, origin.x, origin.y,
           SRCCOPY);
    ReleaseDC(nullptr, screen);
    return capture;
}

std::unique_ptr<Capture> CaptureWindow(HWND window, UINT redraw, CaptureArea area) {
    // Settle gives the repaint, and any messages it posts, rounds of the queue before the screen
    // is read.
    RedrawWindow(window, nullptr, nullptr, redraw);
    Settle();
    return ReadScreen(window, area);
}

}  // namespace skin::testing
