/*
 * A windowless caption that takes its parent's colour and starts at 65 by 13 pixels. With AutoSize
 * on, it resizes to the extent of its caption whenever the text changes.
 */
#include "label.h"

#include "property_setter.h"
#include "published_properties.h"
#include "win_control.h"

namespace tk {

TK_CLASS_INFO(TLabel, TGraphicControl, {
    PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption);
    PublishBool<Self>(c, L"Transparent", &Self::Transparent, &Self::SetTransparent);
})

TLabel::TLabel(TComponent* owner) : TGraphicControl(owner) {
    SetParentColor(true);
    SetBounds(0, 0, 65, 13);
}

void TLabel::SetTransparent(bool v) {
    SetProperty(transparent_, v, this, &TLabel::Invalidate);
}

void TLabel::SetAutoSize(bool v) {
    SetProperty(autoSize_, v, this, &TLabel::AdjustSize);
}

void TLabel::TextChanged() {
    AdjustSize();
    Invalidate();
}

void TLabel::AdjustSize() {
    if (!autoSize_) return;
    // The screen DC, with the label's effective font selected, measures the caption as a single
    // line, even though Paint draws it with word breaks.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, EffectiveFont()->Handle());
    SIZE size = {};
    std::wstring text = Caption();
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    SetBounds(Left(), Top(), size.cx, size.cy);
}

void TLabel::Paint() {
    RECT r = ClientRect();
    if (!transparent_) {
        // The parent's colour is read at paint time, so a change to it shows at the next repaint.
        Canvas()->Brush().SetColor(Parent() != nullptr ? Parent()->Color() : Color());
        Canvas()->FillRect(r);
    }
    Canvas()->DrawText(Caption(), r, DT_LEFT | DT_NOPREFIX | DT_WORDBREAK);
}

}  // namespace tk
