// TSkinScControl: a control of another family that is its own scroll bar gets an owner-drawn
// panel laid over it (a TWScrollbar of the scroll-bar-control kind), which the skinner keeps in
// place and repaints as the control moves, shows, hides and scrolls (either way), and which takes
// the control's enabled state. The control keeps its colour. The panel belongs to the skinner and
// goes with it, or when it unskins. GUI thread only.
#pragma once

#include "skin_control.h"

namespace skin {

class TWScrollbar;

class TSkinScControl : public TSkinControl {
    TK_CLASS(TSkinScControl)
public:
    explicit TSkinScControl(tk::TComponent* owner);
    ~TSkinScControl() override;
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    TWScrollbar* Panel = nullptr;

private:
    void PlacePanel();
};

}  // namespace skin
