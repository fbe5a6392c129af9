// TSkinStatusBar: paints a status bar completely: each panel's background from the skin's
// "StatusBarEdges" strip (1 lowered, 2 raised, 3 no bevel) or flat 1-pixel bevels, the panel
// texts in the strip's NormalColour2, the size grip (frame 5 of "ExtraImages"), then the bar's
// graphic children and the program's own panel drawing.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace tk {
class TStatusBar;
}

namespace skin {

class TSkinStatusBar : public TSkinControl {
    TK_CLASS(TSkinStatusBar)
public:
    explicit TSkinStatusBar(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

private:
    // Frame f's background over rect of the work bitmap.
    void PaintPanelBackground(tk::TBitmap& work, const RECT& rect, int frame);
    void PaintSimplePanel(tk::TBitmap& work, const RECT& rect, tk::TStatusBar* bar);
    void PaintPanels(tk::TBitmap& work, const RECT& rect, tk::TStatusBar* bar);
    void PaintSizeGrip(tk::TBitmap& work, const RECT& rect);
};

// DrawText's alignment for a TAlignment value (0 left, 1 right, 2 centre).
UINT AlignmentFlags(int alignment);

}  // namespace skin
