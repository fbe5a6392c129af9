/*
 * Paints a group box. The client area is filled with its colour, and an etched frame is drawn
 * starting half a caption height down. A band behind the caption at the top left is cleared before
 * the caption is drawn on it. AlignRect gives children the client area less a 2-pixel margin and
 * 13 more pixels at the top.
 */
#include "group_box.h"

#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TCustomGroupBox, TCustomControl)
TK_CLASS_INFO(TGroupBox, TCustomGroupBox, {
    PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption);
    PublishObject<Self, TFont>(c, L"Font", &Self::Font);
    PublishBool<Self>(c, L"ParentBackground", &Self::ParentBackground, &Self::SetParentBackground);
})

TCustomGroupBox::TCustomGroupBox(TComponent* owner) : TCustomControl(owner) {
    SetBounds(0, 0, 185, 105);
}

RECT TCustomGroupBox::AlignRect() {
    RECT r = ClientRect();
    InflateRect(&r, -2, -2);
    r.top += 13;
    return r;
}

void TCustomGroupBox::Paint() {
    TCanvas* canvas = Canvas();
    RECT r = ClientRect();
    canvas->Brush().SetColor(Color());
    canvas->FillRect(r);
    // An empty caption is measured as "0", so the frame still starts half a text line down.
    SIZE text = canvas->TextExtent(Caption().empty() ? L"0" : Caption());
    RECT frame = r;
    frame.top += text.cy / 2;
    DrawEdge(canvas->Handle(), &frame, EDGE_ETCHED, BF_RECT);
    if (!Caption().empty()) {
        RECT label{8, 0, 8 + text.cx + 4, text.cy};
        canvas->FillRect(label);
        label.left += 2;
        canvas->DrawText(Caption(), label, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX);
    }
}

}  // namespace tk
