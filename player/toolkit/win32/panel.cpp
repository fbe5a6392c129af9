/*
 * Draws the panel's bevel frames, background and centred caption, and shrinks the rectangle its
 * children are aligned in by the room the bevels take. Each bevel setter hands BevelChanged to the
 * shared SetProperty helper, and BevelChanged realigns the children before repainting.
 */
#include "panel.h"

#include "property_setter.h"
#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TCustomPanel, TCustomControl)
TK_CLASS_INFO(TPanel, TCustomPanel, {
    PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption);
    PublishEnum<Self, TBevelCut>(c, L"BevelOuter", {L"bvNone", L"bvLowered", L"bvRaised"}, &Self::BevelOuter,
                                 &Self::SetBevelOuter);
    PublishEnum<Self, TBevelCut>(c, L"BevelInner", {L"bvNone", L"bvLowered", L"bvRaised"}, &Self::BevelInner,
                                 &Self::SetBevelInner);
    PublishInteger<Self>(c, L"BevelWidth", &Self::BevelWidth, &Self::SetBevelWidth);
})

TCustomPanel::TCustomPanel(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 41);
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
    SetProperty(bevelOuter_, v, this, &TCustomPanel::BevelChanged);
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    SetProperty(bevelInner_, v, this, &TCustomPanel::BevelChanged);
}

void TCustomPanel::SetBevelWidth(int v) {
    SetProperty(bevelWidth_, v, this, &TCustomPanel::BevelChanged);
}

void TCustomPanel::BevelChanged() {
    // Realign comes first so children move into the new inset before the repaint.
    Realign();
    Invalidate();
}

RECT TCustomPanel::AlignRect() {
    RECT r = ClientRect();
    int inset =
        (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0) + (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0);
    InflateRect(&r, -inset, -inset);
    return r;
}

void TCustomPanel::Paint() {
    TCanvas* canvas = Canvas();
    RECT r = ClientRect();
    auto bevel = [&](TBevelCut cut) {
        if (cut == TBevelCut::bvNone) return;
        // A raised bevel uses the lowered bevel's colours swapped.
        TColor light = cut == TBevelCut::bvRaised ? clBtnHighlight : clBtnShadow;
        TColor dark = cut == TBevelCut::bvRaised ? clBtnShadow : clBtnHighlight;
        canvas->Frame3D(r, light, dark, bevelWidth_);
    };
    // The outer bevel is drawn before the inner one.
    bevel(bevelOuter_);
    bevel(bevelInner_);
    canvas->Brush().SetColor(Color());
    canvas->FillRect(r);
    if (!Caption().empty()) canvas->DrawText(Caption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}

}  // namespace tk
