// TSkinAdvPage: page controls of another family, which draw their own tabs from the bitmaps
// "TabBackGround" and "TabBackGroundActive". In the tab style 4 the skinner hands them frames 1
// and 2 of the skin's "Tabs" picture, 100 x 21, and takes the bitmaps back on unskinning. It
// paints nothing itself, but gives the control's tab scroller (an up-down child that appears
// when the tabs overflow) an up-down skinner once it exists. GUI thread only.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

// The tab style in which the skinner hands the control its tab backgrounds; the dispatch makes
// these skinners in this style.
constexpr int kAdvPageTabBackgrounds = 4;

// The size of the tab backgrounds handed to the control.
constexpr int kAdvPageTabWidth = 100;
constexpr int kAdvPageTabHeight = 21;

class TSkinAdvPage : public TSkinControl {
    TK_CLASS(TSkinAdvPage)
public:
    explicit TSkinAdvPage(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void PaintSkin(HDC dc, const RECT& rect) override;
    void ApplyColor() override;

    TSkinControl* ScrollerSkinner = nullptr;  // made when the scroller is first found
    int TabStyle = kAdvPageTabBackgrounds;

private:
    void SetTabBackgrounds();
};

}  // namespace skin
