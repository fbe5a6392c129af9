// TSkinSpeedButton: a speed button, a graphic control without a window of its own, drawn from
// the skin's "Buttons" faces with its glyph and caption. The skinner sits in front of the
// button's WindowProc (there is no window procedure to replace), paints whenever the parent
// paints its graphic children and whenever the mouse state changes: hot while the mouse is over
// it (CM_MOUSEENTER / CM_MOUSELEAVE from the parent), pressed while the left button holds it.
// A Down button shows the pressed face and glyph 4 of its strip; a Flat one shows a face only
// while pressed or hot.
//
// The button's properties are read by name, so any graphic control with the speed button's
// published properties is drawn alike. GUI thread only.
#pragma once

#include <windows.h>

#include "skin_bit_button.h"

namespace tk {
class TCanvas;
}

namespace skin {

class TSkinSpeedButton : public TSkinBitButton {
    TK_CLASS(TSkinSpeedButton)
public:
    explicit TSkinSpeedButton(tk::TComponent* owner);

    // The dispatch attaches every skinner alike: a speed button goes to AttachGraphicControl.
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    // Hooks the owner graphic control's WindowProc; the control is the HelperControl.
    void AttachGraphicControl(TWinSkinForm* form, TSkinData* data, tk::TCanvas* canvas);
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    // Paints the button now, on its canvas's DC when it has one (inside the parent's painting),
    // else on a DC of the parent window clipped to the button.
    void PaintFrame(HDC dc) override;

    bool Painting = false;  // a paint is under way: a nested one (the parent's background) does nothing

private:
    // The whole button into canvas at (0, 0, Width, Height).
    void PaintButton(tk::TCanvas& canvas);
    void PaintOnCanvas(tk::TCanvas& canvas, HDC dc);
};

}  // namespace skin
