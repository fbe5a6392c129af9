// TWScrollbar: the skinned panel laid over one native scroll bar of a window. The panel is a
// sibling of the window (a child of its parent), placed exactly over the rectangle
// GetScrollBarInfo reports and just above the window in z-order, so the window's own painting
// of the bar is clipped away and every mouse event on the bar reaches the panel. The panel paints
// the skin there and hands each press to the window as the non-client press the native bar
// expects, so scrolling, auto-repeat and the thumb drag stay the system's own; while that
// tracking runs the panel draws the pressed element (and the thumb under the cursor).
//
// Kinds: 0 the window's horizontal bar, 1 its vertical bar, 2 a scroll-bar control (the panel
// covers the whole control, reads the range from it and hands it the press as a client press;
// the control's Kind property says which way it runs). The panel is owned by its skinner
// (TSkinScrollbar, TSkinScrollbarH, TSkinScControl), which places it whenever the window changes
// and frees it when it unskins. GUI thread only.
#pragma once

#include <windows.h>

#include "panel.h"
#include "scroll_rules.h"

namespace skin {

class TSkinControl;

// One bar as it is to be painted: its size, which way it runs, its arrows' length, its thumb
// [thumbStart, thumbEnd) along the axis, and the part shown hot or pressed.
struct BarPaint {
    bool vertical = false;
    int width = 0, height = 0;
    int arrowSize = 0;
    bool enabled = true;
    int thumbStart = 0, thumbEnd = 0;
    int hotPart = -1;
    bool pressed = false;
};

// Composes the bar off-screen from the skinner's skin (ButtonFace, the track, the arrows and,
// when enabled, the thumb with its grip) and copies it to dc with its top-left corner at `at`, so
// the bar never flickers. Nothing without the skin's "Scrollbar" strip.
void PaintSkinBar(HDC dc, POINT at, const BarPaint& bar, TSkinControl& skinner);

// The bar kinds a panel covers.
enum TBarKind : unsigned char { bkHorizontal = 0, bkVertical = 1, bkControl = 2 };

class TWScrollbar : public tk::TCustomPanel {
    TK_CLASS(TWScrollbar)
public:
    explicit TWScrollbar(TSkinControl* skinner);
    ~TWScrollbar() override;

    // Covers the bar of control (a toolkit control with a window) of any kind; the panel takes
    // the colour of the control's parent.
    void AttachBar(TSkinControl* skinner, tk::TControl* control, TBarKind kind);
    // The same over a window without a toolkit control (kinds 0 and 1).
    void AttachBarWindow(TSkinControl* skinner, HWND window, TBarKind kind);
    // Puts the panel over the bar as it is now, or hides it when the bar or the window is hidden
    // (window: the target; the panel never covers another window).
    void Place(HWND window);
    void HidePanel();
    // The panel takes the control's enabled state (a disabled one takes no presses and draws the
    // bar disabled) and repaints.
    void FollowEnabled(const tk::TControl* control);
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
    POINT BarOrigin{};    // the bar's top-left corner: on the screen, or for kind 2 in the parent
    POINT PressCursor{};  // the cursor at the last press (screen)
    int PressThumbStart = 0;
    int HotPart = spNone;
    RECT BarRect{};  // the bar in the target's client coordinates
    bool Shown = false;
    bool Pressed = false;

protected:
    void CreateParams(tk::TCreateParams& params) override;
    void WndProc(tk::TMessage& message) override;

private:
    void Cover(TSkinControl* skinner, HWND window, TBarKind kind, int vertical);
    // The bar's information now (for kind 2 made up from the control's range, with the thumb
    // by the one rule painting and pressing share); false when it cannot be read.
    bool ReadBar(SCROLLBARINFO& info) const;
    bool ReadControlBar(SCROLLBARINFO& info) const;
    void PaintBar(HDC dc);
    void MouseMove(tk::TMessage& message);
    void MouseLeave();
    void ButtonDown(tk::TMessage& message);
    void ButtonUp(tk::TMessage& message);
    UINT HitCode() const { return BarKind == bkVertical ? HTVSCROLL : HTHSCROLL; }
    // The press or release handed to the target: a non-client one on a window's bar, a client
    // one on a scroll-bar control (at the same point: the panel lies exactly over it).
    void HandToTarget(bool down, POINT point, bool send);
};

// The two panels of a window's bars (horizontal, vertical) as the skinners that cover both keep
// them; either may be none.
void PlacePanels(TWScrollbar* horz, TWScrollbar* vert, HWND window);
void HidePanels(TWScrollbar* horz, TWScrollbar* vert);
void FreePanels(TWScrollbar*& horz, TWScrollbar*& vert);
// At unskin the panels go; when the window is already destroyed they only hide: they are its
// parent's children and must not stay over the empty place until the skinner is freed.
void ReleasePanels(TWScrollbar*& horz, TWScrollbar*& vert, bool windowDestroyed);
void RepaintShownPanels(TWScrollbar* horz, TWScrollbar* vert);
// The window scrolled (WM_HSCROLL or WM_VSCROLL): the panel of that bar shows the part the
// scroll code names.
void ShowScrolledPart(TWScrollbar* horz, TWScrollbar* vert, const tk::TMessage& message);
// The square between both shown panels in the coordinates of the window's own DC (the bars'
// rectangles are in client coordinates; the offset is the window's real border, so a window
// without a border gets its corner in the right place). False when there is no such square.
bool PanelCorner(const TWScrollbar* horz, const TWScrollbar* vert, HWND window, RECT& corner);

}  // namespace skin
