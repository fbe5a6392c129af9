// TSkinTabBtn: page controls whose tabs are buttons. The strip of buttons is painted from the
// skin's button faces (frame 2 for the tab with the focus, frame 1 for the others) on the skin's
// ButtonFace, with the tabs' texts and icons; the pages below it paint themselves. Under a skin
// without button faces the control paints itself as if unskinned. GUI thread only.
#pragma once

#include <windows.h>

#include <string>

#include "skin_control.h"

namespace skin {

class TSkinTabBtn : public TSkinControl {
    TK_CLASS(TSkinTabBtn)
public:
    explicit TSkinTabBtn(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
};

}  // namespace skin
