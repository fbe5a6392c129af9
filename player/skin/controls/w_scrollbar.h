// TWScrollbar: the skinned panel laid over one native scroll bar of a window. The panel is a
// sibling of the window (a child of its parent), placed exactly over the rectangle
// GetScrollBarInfo reports and just above the window in z-order, so the window's own painting
// of the bar is clipped away and every mouse event on the bar reaches the panel. The panel paints
// the skin there and hands each press to the window as the non-client press the native bar
// expects, so scrolling, auto-repeat and the thumb drag stay the system's own; while that
// tracking runs the panel draws the pressed element (and the thumb under the cursor).
//
// Kinds: 0 the window's horizontal bar, 1 its vertical bar. (Kind 2, a scroll-bar control, is
// not built yet.) The panel is owned by its skinner (TSkinScrollbar), which places it whenever
// the window changes and frees it when it unskins. GUI thread only.
#pragma once

#include <windows.h>

#include "panel.h"
#include "scroll_rules.h"

namespace skin {

class TSkinControl;

// The bar kinds a panel covers.
enum TBarKind : unsigned char { bkHorizontal = 0, bkVertical = 1, bkControl = 2 };

class TWScrollbar : public tk::TCustomPanel {
    TK_CLASS(TWScrollbar)
public:
    explicit TWScrollbar(TSkinControl* skinner);
    ~TWScrollbar() override;

    // Covers the bar of control (a toolkit control with a window) of kind 0 or 1; the panel takes
    // the colour of the control's parent.
    void AttachBar(TSkinControl* skinner, tk::TControl* control, TBarKind kind);
    // The same over a window without a toolkit control.
    void AttachBarWindow(TSkinControl* skinner, HWND window, TBarKind kind);
    // Puts the panel over the bar as it is now, or hides it when the bar or the window is hidden
    // (window: the target; the panel never covers another window).
    void Place(HWND window);
    void HidePanel();
    // The part of the bar at point (panel client coordinates).
    int HitTest(POINT point) const;
    // Paints now (the skinner calls it when the bar may have changed).
    void Repaint();

    TSkinControl* Skinner = nullptr;
    TBarKind BarKind = bkHorizontal;
    int Vertical = 0;
    HWND Target = nullptr;
    tk::TControl* TargetControl = nullptr;
    int ArrowSize = 0;
    int TrackLength = 0;
    int ThumbStart = 0, ThumbEnd = 0;
    POINT BarOrigin{};    // the bar's top-left corner on the screen
    POINT PressCursor{};  // the cursor at the last press (screen)
    int PressThumbStart = 0;
    int HotPart = spNone;
    RECT BarRect{};       // the bar in the target's client coordinates
    bool Shown = false;
    bool Pressed = false;

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void WndProc(tk::TMessage& message) override;

private:
    // The bar's information now; false when it cannot be read.
    bool ReadBar(SCROLLBARINFO& info) const;
    void PaintBar(HDC dc);
    void MouseMove(tk::TMessage& message);
    void MouseLeave();
    void ButtonDown(tk::TMessage& message);
    void ButtonUp(tk::TMessage& message);
    UINT HitCode() const { return BarKind == bkVertical ? HTVSCROLL : HTHSCROLL; }
};

}  // namespace skin
