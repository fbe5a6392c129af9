/*
 * An owner-drawn button. CreateParams sets BS_OWNERDRAW, and a CN_DRAWITEM with a draw-item
 * structure is answered by DrawFace instead of the base dispatch. The face is a push-button frame
 * whose content shifts one pixel while pressed. It shows either the first glyph of the bitmap
 * strip, centred, or, with no glyph, a small right-pointing triangle with the caption beside it
 * and a focus rectangle.
 */
#include "bit_btn.h"

#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TBitBtn, TButton, {
    PublishEnum<Self, TButtonLayout>(c, L"Layout", {L"blGlyphLeft", L"blGlyphRight", L"blGlyphTop", L"blGlyphBottom"},
                                     &Self::Layout, &Self::SetLayout);
    PublishInteger<Self>(c, L"Margin", &Self::Margin, &Self::SetMargin);
    PublishInteger<Self>(c, L"Spacing", &Self::Spacing, &Self::SetSpacing);
    PublishInteger<Self>(c, L"NumGlyphs", &Self::NumGlyphs, &Self::SetNumGlyphs);
    PublishObject<Self, TBitmap>(c, L"Glyph", &Self::Glyph);
})

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner) {}

void TBitBtn::CreateParams(TCreateParams& params) {
    TButton::CreateParams(params);
    // The low four bits hold the button type. Clearing them keeps a type such as BS_DEFPUSHBUTTON
    // from mixing with BS_OWNERDRAW.
    params.Style = (params.Style & ~0x0Fu) | BS_OWNERDRAW;
}

void TBitBtn::Dispatch(TMessage& message) {
    if (message.Msg == CN_DRAWITEM && message.LParam != 0) {
        DrawFace(*reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam));
        // A result of 1 reports the item as drawn, and the message is not passed to TButton.
        message.Result = 1;
        return;
    }
    TButton::Dispatch(message);
}

// The first glyph of the strip centred on (cx, cy), its bottom-left pixel's colour left unpainted.
void TBitBtn::DrawGlyph(HDC dc, int cx, int cy) {
    // NumGlyphs below 1 counts as 1, so the divisor is never zero: a 64-pixel strip with NumGlyphs
    // 4 gives 16-pixel glyphs.
    const int count = numGlyphs_ < 1 ? 1 : numGlyphs_;
    const int width = glyph_->Width() / count;
    TBitmap first;
    first.SetSize(width, glyph_->Height());
    BitBlt(first.Canvas().Handle(), 0, 0, width, glyph_->Height(), glyph_->Canvas().Handle(), 0, 0, SRCCOPY);
    first.SetTransparent(true);
    TCanvas target;
    target.SetHandle(dc);
    // The top-left corner is the centre minus half the glyph's width and height.
    target.Draw(cx - width / 2, cy - glyph_->Height() / 2, first);
}

void TBitBtn::DrawFace(const DRAWITEMSTRUCT& item) {
    RECT r = item.rcItem;
    bool pressed = (item.itemState & ODS_SELECTED) != 0;
    DrawFrameControl(item.hDC, &r, DFC_BUTTON, DFCS_BUTTONPUSH | (pressed ? DFCS_PUSHED : 0));
    // Pressing moves the centre one pixel right and down, so the content looks pushed in.
    int cx = (r.left + r.right) / 2 + (pressed ? 1 : 0), cy = (r.top + r.bottom) / 2 + (pressed ? 1 : 0);
    if (!glyph_->Empty()) {
        DrawGlyph(item.hDC, cx, cy);
        return;
    }
    // The triangle is 4 wide and 8 high and points right: centre (20,10) gives (18,6), (22,10) and
    // (18,14).
    POINT arrow[3] = {{cx - 2, cy - 4}, {cx + 2, cy}, {cx - 2, cy + 4}};
    COLORREF colour = GetSysColor((item.itemState & ODS_DISABLED) ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
    HBRUSH brush = CreateSolidBrush(colour);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HGDIOBJ oldBrush = SelectObject(item.hDC, brush);
    HGDIOBJ oldPen = SelectObject(item.hDC, pen);
    Polygon(item.hDC, arrow, 3);
    // The old brush and pen are selected back before deleting the new ones, because GDI objects
    // still selected into a DC must not be deleted.
    SelectObject(item.hDC, oldBrush);
    SelectObject(item.hDC, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    if (!Caption().empty()) {
        RECT text = r;
        // The caption starts 6 pixels right of the centre, past the triangle's tip at cx+2.
        text.left = cx + 6;
        SetBkMode(item.hDC, TRANSPARENT);
        DrawTextW(item.hDC, Caption().c_str(), -1, &text, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (item.itemState & ODS_FOCUS) {
        // The focus rectangle sits 3 pixels inside the frame.
        InflateRect(&r, -3, -3);
        DrawFocusRect(item.hDC, &r);
    }
}

}  // namespace tk
