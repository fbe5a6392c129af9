// The custom-draw handlers a skinned form gives its toolbars: the background, the skin's
// "Toolbar" picture stretched over the bar, and each button's face from the "Buttons" faces by
// the button's custom-draw item state. The toolbar calls them from its NM_CUSTOMDRAW stages
// with its canvas on the custom-draw DC; whatever they leave undrawn the toolbar draws natively.
#pragma once

#include <windows.h>

namespace tk {
class TCanvas;
}

namespace skin {

class IFormSkinner;
class TSkinData;

// The "Toolbar" picture stretched over rect (COLORONCOLOR). Nothing without the picture or with
// the option xoToolbarBK, which keeps the toolbars' own background.
void PaintToolbarBackground(TSkinData& data, tk::TCanvas& canvas, const RECT& rect);

// The face of one button within its bounds inset by 1, the frame by ToolbarButtonFrame, and the
// canvas's font colour from the skin's second colour of that face when the skin gives one.
// Only with the "Buttons" picture and while the form is skinned. Returns the frame drawn, 0
// when the button was left to the toolbar.
int PaintToolbarButton(TSkinData& data, const IFormSkinner* form, tk::TCanvas& canvas, const RECT& bounds,
                       unsigned itemState);

}  // namespace skin
