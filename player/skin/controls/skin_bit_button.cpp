#include "skin_bit_button.h"

#include <algorithm>
#include <cwctype>

#include "button_drawing.h"
#include "control.h"
#include "image_list.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "skin_text.h"

namespace skin {

TK_CLASS_INFO(TSkinBitButton, TSkinButton, {})

GlyphLayout GlyphLayoutOf(const std::wstring& identifier) {
    std::wstring id = identifier;
    std::transform(id.begin(), id.end(), id.begin(), [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    if (id == L"blglyphright") return GlyphLayout::Right;
    if (id == L"blglyphtop") return GlyphLayout::Top;
    if (id == L"blglyphbottom") return GlyphLayout::Bottom;
    return GlyphLayout::Left;
}

TSkinBitButton::TSkinBitButton(tk::TComponent* owner) : TSkinButton(owner) {}

TSkinBitButton::GlyphSource TSkinBitButton::ReadGlyph() const {
    GlyphSource g;
    if (Control == nullptr) return g;
    const std::wstring name = GlyphProperty.empty() ? std::wstring(L"Glyph") : GlyphProperty;
    auto* picture = dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(Control, name));
    if (picture != nullptr && !picture->Empty()) {
        g.picture = picture;
        g.count = GlyphProperty.empty() ? GlyphCountOf(tk::GetOrdPropByName(Control, L"NumGlyphs")) : 1;
        g.size = SIZE{GlyphWidthOf(picture->Width(), g.count), picture->Height()};
        return g;
    }
    auto* images = dynamic_cast<tk::TCustomImageList*>(tk::GetObjectPropByName(Control, L"Images"));
    g.imageIndex = tk::GetOrdPropByName(Control, L"ImageIndex");
    g.disabledIndex = tk::GetOrdPropByName(Control, L"DisabledIndex");
    if (images != nullptr && g.imageIndex != -1) {
        g.images = images->Handle();
        g.size = SIZE{images->Width(), images->Height()};
    }
    return g;
}

GlyphTextInput TSkinBitButton::ReadLayout(const RECT& rect, const GlyphSource& glyph) const {
    GlyphTextInput in;
    in.layout = GlyphLayoutOf(tk::GetEnumPropByName(Control, L"Layout"));
    in.width = rect.right - rect.left;
    in.height = rect.bottom - rect.top;
    in.glyphWidth = glyph.size.cx;
    in.glyphHeight = glyph.size.cy;
    in.margin = tk::GetOrdPropByName(Control, L"Margin");
    in.spacing = tk::GetOrdPropByName(Control, L"Spacing");
    std::wstring alignment = tk::GetEnumPropByName(Control, L"Alignment");
    std::transform(alignment.begin(), alignment.end(), alignment.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    in.centred = alignment == L"tacenter";
    return in;
}

void TSkinBitButton::DrawGlyphAt(HDC dc, const GlyphSource& glyph, const ButtonFaceState& state, int x, int y) {
    const RECT at{x, y, x + glyph.size.cx, y + glyph.size.cy};
    if (glyph.picture != nullptr) {
        if (!GlyphProperty.empty()) {
            tk::TCanvas target;
            target.SetHandle(dc);
            target.Draw(x, y, *glyph.picture);
        } else {
            DrawGlyph(dc, at, glyph.count, BitButtonGlyphNumber(state), *glyph.picture);
        }
        return;
    }
    if (glyph.images == nullptr) return;
    if (state.enabled) ImageList_Draw(glyph.images, glyph.imageIndex, dc, x, y, ILD_TRANSPARENT);
    else if (glyph.disabledIndex != -1) ImageList_Draw(glyph.images, glyph.disabledIndex, dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawEx(glyph.images, glyph.imageIndex, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNSHADOW),
                         ILD_TRANSPARENT | ILD_BLEND50);
}

void TSkinBitButton::PaintSkin(HDC dc, const RECT& rect) {
    TDataSkinObject* object = FaceObject();
    if (object == nullptr) return;
    const ButtonFaceState state = ReadFaceState();
    const int frame = PushButtonFrame(state);
    PrepareFace(rect);
    HDC face = FaceBitmap.Canvas().Handle();
    const RECT whole{0, 0, FaceBitmap.Width(), FaceBitmap.Height()};
    HFONT windowFont = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    HGDIOBJ firstFont = SelectObject(face, windowFont != nullptr ? windowFont : GetStockObject(DEFAULT_GUI_FONT));
    DrawButtonFace(face, whole, SkinData->Buttons->Frame, frame, *object);
    HGDIOBJ oldFont = SelectCaptionFont(frame);

    const GlyphSource glyph = ReadGlyph();
    GlyphTextInput in = ReadLayout(whole, glyph);
    const bool across = in.layout == GlyphLayout::Left || in.layout == GlyphLayout::Right;
    const std::wstring text = CaptionWithLineBreak(WindowText);
    RECT area = whole;
    InflateRect(&area, -2, -2);
    if (across) area.right -= glyph.size.cx + 2;
    else area.bottom -= glyph.size.cy + 2;
    if (!text.empty()) {
        DrawTextAuto(face, text, area, DT_CALCRECT | DT_WORDBREAK);
        in.textWidth = area.right - area.left;
        in.textHeight = area.bottom - area.top;
    }
    const GlyphTextPlacement at = PlaceGlyphAndText(in);
    DrawGlyphAt(face, glyph, state, at.glyphX, at.glyphY);

    if (!text.empty()) {
        RECT t{at.textX, at.textY, at.textX + in.textWidth, at.textY + in.textHeight};
        UINT flags = DT_WORDBREAK;
        if (in.layout == GlyphLayout::Right) flags |= DT_RIGHT;
        if (!across) flags |= DT_CENTER;
        const int oldMode = SetBkMode(face, TRANSPARENT);
        DrawTextAuto(face, text, t, AddRtlReading(*this, flags));
        SetBkMode(face, oldMode);
        if (ShowsFocusRect()) {
            InflateRect(&t, 2, 2);
            DrawFocusRect(face, &t);
        }
    }
    BitBlt(dc, rect.left, rect.top, whole.right, whole.bottom, face, 0, 0, SRCCOPY);
    SelectObject(face, oldFont);
    SelectObject(face, firstFont);
}

}  // namespace skin
