// TSkinGroupBox: a group box as a rounded frame in the skin's ButtonShadow with its caption
// drawn opaque over the frame line, 8 pixels in from the left (from the right with WS_EX_RIGHT).
// A toolkit group box is painted whole by the skinner; a plain "Button" group box keeps its own
// painting and gets the skin's frame drawn over the native one.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinGroupBox : public TSkinControl {
    TK_CLASS(TSkinGroupBox)
public:
    explicit TSkinGroupBox(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    bool OwnPaint = false;  // a toolkit control: the skinner paints it all
};

// The row of the frame's top line: half the height of "0" in the caption font, less 1.
int GroupBoxLineRow(int digitHeight);

}  // namespace skin
