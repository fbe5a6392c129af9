// TSkinScrollbar: the skinner of a scrolling control (a tree view, or any control with scroll-bar
// styles). It lays one TWScrollbar panel over each of the control's native bars, keeps them placed
// as the control moves, resizes, shows, hides or gains and loses a bar, repaints them when the
// control scrolls, fills the corner between the two bars with the skin's ButtonFace and, unless
// the control has no border, draws a flat skin border instead of the native edge.
//
// The panels are the skinner's: made at attach, freed when the skinner restores the control's
// colours (unskin) or is destroyed. GUI thread only.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TWScrollbar;

class TSkinScrollbar : public TSkinControl {
    TK_CLASS(TSkinScrollbar)
public:
    explicit TSkinScrollbar(tk::TComponent* owner);
    ~TSkinScrollbar() override;

    // The dispatch attaches every skinner through AttachControl; this family attaches through
    // AttachScrolling (the colour flag does not apply: the control keeps its colour).
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
    void ApplyColor() override;
    virtual void AttachScrolling(tk::TControl* control, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas);

    TWScrollbar* HorzBar = nullptr;
    TWScrollbar* VertBar = nullptr;
    bool DrawBorder = false;

private:
    // The flat border over the native edge, on a DC of the whole window.
    void PaintBorder(HDC dc);
    // ButtonFace where the two bars meet, on a DC of the whole window.
    void PaintCorner(HDC dc);
    // The control's FixedColor made the skin's ButtonFace (the old value kept for restoring).
    void TakeFixedColor();
};

}  // namespace skin
