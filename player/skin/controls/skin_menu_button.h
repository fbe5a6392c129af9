// TSkinMenuButton: a push button that opens a menu, drawn as a skinned push button (the
// "Buttons" faces, its press and click handling) with the caption centred in the part left of
// a drop-down arrow and the arrow itself, a small filled triangle near the right edge. Its
// faces: pressed 2, focused or hot 4, normal 1, disabled 3 (there is no focused face).
#pragma once

#include <windows.h>

#include "skin_button.h"

namespace skin {

class TSkinMenuButton : public TSkinButton {
    TK_CLASS(TSkinMenuButton)
public:
    explicit TSkinMenuButton(tk::TComponent* owner);
    void PaintSkin(HDC dc, const RECT& rect) override;
};

// The room the drop-down arrow takes at a menu button's right edge.
constexpr int kMenuButtonArrowRoom = 17;

// The arrow's three corners in a button of width x height: its tip below the middle, its top
// edge 6 pixels wide.
void MenuButtonArrow(int width, int height, POINT corners[3]);

}  // namespace skin
