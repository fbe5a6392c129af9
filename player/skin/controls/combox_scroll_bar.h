// TComboxScrollBar: the vertical scroll bar of a combo box's drop-down list, painted from the skin
// straight into the list's non-client area (the list is a popup window: no panel can sit over it).
// The native bar never paints: the frame is drawn without it and the skin's bar over its place,
// and mouse moves over the frame do not reach the native hot tracking. A press on the arrows or
// the track is left to the native bar; a press on the thumb runs this skinner's own drag, which
// scrolls the list as the cursor moves and ends at the release, or when the drag is cut short
// (WM_CANCELMODE, the capture lost, Esc, the list destroyed). Every end sends the final
// SB_THUMBPOSITION and SB_ENDSCROLL as a release does, and a WM_QUIT taken from the queue during the
// drag is posted again after it.
//
// Attached by window to the list by the combo box skinner, which restores and frees it. GUI
// thread only.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TComboxScrollBar : public TSkinControl {
    TK_CLASS(TComboxScrollBar)
public:
    explicit TComboxScrollBar(tk::TComponent* owner);
    ~TComboxScrollBar() override;

    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    int ArrowSize = 0;
    int ThumbStart = 0, ThumbEnd = 0;  // of the last paint, along the bar
    bool Dragging = false;             // the thumb drag's loop is running

private:
    // Runs the thumb drag for a press at the screen point when it lies on the thumb; false when
    // the press is elsewhere (the native bar takes it).
    bool DragThumb(POINT screen);
    // The frame as the default draws it, without the bar (which the skin paints).
    void PaintFrameWithoutBar(tk::TMessage& message);
    bool ReadBar(SCROLLBARINFO& info) const;
    // The list's range and position now; false when there is no visible bar.
    bool ReadRange(SCROLLINFO& info) const;

    bool dragCut_ = false;   // set by a message that ends the drag while it runs
    bool* alive_ = nullptr;  // the running drag's flag, cleared when the skinner goes
    SCROLLINFO painted_{};   // the range and position the skin's bar shows
};

}  // namespace skin
