// TSkinUpDown: an up-down (spin) control whose two arrow halves the skinner paints itself, from
// the skin's "UpDown.Vert" or "UpDown.Horz" strip (frames 1-4 the up or left half: normal,
// pressed, disabled, hot; 5-8 the down or right half) with the glyph strip centred on top, or,
// in a skin without the strip, as flat drawn buttons with a small arrow. The press itself stays
// the control's: the default procedure runs first, so the value still steps and repeats.
//
// The edit skinner makes one for a spin button it finds inside an edit (InEdit); it then keeps
// the edit's 3-pixel frame visible around the halves.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinUpDown : public TSkinControl {
    TK_CLASS(TSkinUpDown)
public:
    explicit TSkinUpDown(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    bool InEdit = false;  // lives inside an edit, whose frame must stay visible

private:
    void PaintHalf(HDC dc, const RECT& half, int arrow, int state);
};

// Arrow numbers and states of the halves.
enum TUpDownArrow : int { udaUp = 0, udaDown = 1, udaLeft = 2, udaRight = 3 };
enum TUpDownState : int { udsNormal = 1, udsPressed = 2, udsDisabled = 3, udsHot = 4 };

// The strip frame of an arrow in a state: the state for the up and left arrows, 4 more for the
// down and right arrows.
inline int UpDownFrame(int arrow, int state) {
    return arrow == udaDown || arrow == udaRight ? state + 4 : state;
}

}  // namespace skin
