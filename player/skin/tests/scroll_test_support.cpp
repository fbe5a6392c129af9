/*
 * Helpers shared by the scroll-bar skinner tests. They format and query window and scroll-bar
 * rectangles, read screen pixels, and drive real mouse input. Pixels are read from one GDI copy of
 * the smallest screen area that covers all the points asked for. DriveMouse runs an input script
 * on a helper thread while the calling thread keeps pumping messages, then joins the thread and
 * settles.
 */
#include "scroll_test_support.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <thread>

#include "gui_test_environment.h"
#include "screen_fixture.h"

namespace skin::testing {

using tk::testing_support::Pump;

// Writes left, top, right and bottom, for example "(0,0,10,5)", for use in failure messages.
std::string Text(const RECT& r) {
    return "(" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + ")";
}

RECT WindowRectOf(HWND window) {
    // Zero-initialised, so if GetWindowRect fails the caller gets an empty rectangle.
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

SCROLLBARINFO BarInfo(HWND window, LONG id) {
    SCROLLBARINFO info{};
    // cbSize must be set before GetScrollBarInfo will fill the structure.
    info.cbSize = sizeof info;
    GetScrollBarInfo(window, id, &info);
    return info;
}

bool BarVisible(HWND window, LONG id) {
    // Element 0 of rgstate describes the scroll bar as a whole.
    return (BarInfo(window, id).rgstate[0] & STATE_SYSTEM_INVISIBLE) == 0;
}

std::vector<uint32_t> ScreenPixels(const std::vector<POINT>& points) {
    // Starts inverted so that the first point sets every edge. Right and bottom are exclusive, so
    // points (5,7) and (8,3) give the area (5,3,9,8), which is 4 by 5 pixels.
    RECT area{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const POINT& p : points) {
        area.left = std::min<LONG>(area.left, p.x);
        area.top = std::min<LONG>(area.top, p.y);
        area.right = std::max<LONG>(area.right, p.x + 1);
        area.bottom = std::max<LONG>(area.bottom, p.y + 1);
    }
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, area.right - area.left, area.bottom - area.top);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // One copy of the whole area, so all points come from the same moment of the screen.
    BitBlt(memory, 0, 0, area.right - area.left, area.bottom - area.top, screen, area.left, area.top, SRCCOPY);
    std::vector<uint32_t> pixels;
    // Each point is shifted into the copy's coordinates. GetPixel returns a COLORREF in 0x00BBGGRR
    // form.
    for (const POINT& p : points) pixels.push_back(GetPixel(memory, p.x - area.left, p.y - area.top));
    // The original bitmap is selected back in before the new one is deleted, because GDI does not
    // delete a bitmap that is still selected into a DC.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

uint32_t ScreenPixel(POINT p) {
    return ScreenPixels({p})[0];
}

void MoveTo(POINT p) {
    // Puts the cursor one pixel to the left, so that the relative step of one pixel ends exactly
    // on p.
    SetCursorPos(p.x - 1, p.y);
    SendMouse(MOUSEEVENTF_MOVE, 1, 0);
    // Leaves time for the move to be delivered before the caller acts on it.
    Sleep(50);
}

void DriveMouse(const std::function<void()>& script) {
    std::atomic<bool> done{false};
    // The lambda captures done and script by reference. Those references stay valid because the
    // thread is joined before this function returns.
    std::thread driver([&] {
        script();
        done = true;
    });
    while (!done) {
        // Pumping here runs any native tracking loop that the script's input starts on this
        // thread, which the script needs in order to make progress.
        Pump();
        Sleep(10);
    }
    driver.join();
    // Settle runs after the join, so the messages from the script's last input are handled before
    // the caller checks anything.
    Settle();
}

}  // namespace skin::testing
