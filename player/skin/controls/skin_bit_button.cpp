/*
 * Paints a bit button: the skin's push-button face for the current state, then a glyph and its
 * caption placed by the button's Layout, Margin, Spacing and Alignment, and last a copy of the
 * finished face onto the target DC. PaintSkin reads the state and draws the face. ReadGlyph then
 * picks a picture strip or an image-list icon. ReadLayout and MeasureCaption fill the
 * GlyphTextInput that PlaceGlyphAndText turns into positions, and DrawGlyphAt and
 * DrawPlacedCaption draw at those positions.
 */
#include "skin_bit_button.h"

#include "button_drawing.h"
#include "control.h"
#include "image_list.h"
#include "paint_helpers.h"
#include "published_properties.h"
#include "skin_data.h"
#include "skin_text.h"
#include "text_case.h"

namespace skin {

TK_CLASS_INFO(TSkinBitButton, TSkinButton, {})

GlyphLayout GlyphLayoutOf(const std::wstring& identifier) {
    // Comparing in lower case lets "blGlyphRight" and "blglyphright" choose the same layout.
    const std::wstring id = Lower(identifier);
    if (id == L"blglyphright") return GlyphLayout::Right;
    if (id == L"blglyphtop") return GlyphLayout::Top;
    if (id == L"blglyphbottom") return GlyphLayout::Bottom;
    return GlyphLayout::Left;
}

TSkinBitButton::TSkinBitButton(tk::TComponent* owner) : TSkinButton(owner) {}

TSkinBitButton::GlyphSource TSkinBitButton::ReadGlyph() const {
    GlyphSource g;
    if (Control == nullptr) return g;
    // With GlyphProperty set, that property's picture is a single glyph; otherwise the "Glyph"
    // strip holds NumGlyphs glyphs, and GlyphWidthOf derives each glyph's width from the count.
    const std::wstring name = GlyphProperty.empty() ? std::wstring(L"Glyph") : GlyphProperty;
    auto* picture = dynamic_cast<tk::TBitmap*>(tk::GetObjectPropByName(Control, name));
    if (picture != nullptr && !picture->Empty()) {
        g.picture = picture;
        g.count = GlyphProperty.empty() ? GlyphCountOf(tk::GetOrdPropByName(Control, L"NumGlyphs")) : 1;
        g.size = SIZE{GlyphWidthOf(picture->Width(), g.count), picture->Height()};
        return g;
    }
    // This path is reached only without a non-empty picture; an ImageIndex of -1 leaves images
    // null and the size 0 x 0, so no glyph is drawn and the layout reserves none.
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
    in.centred = Lower(tk::GetEnumPropByName(Control, L"Alignment")) == L"tacenter";
    return in;
}

void TSkinBitButton::DrawGlyphAt(HDC dc, const GlyphSource& glyph, const ButtonFaceState& state, int x, int y) {
    const RECT at{x, y, x + glyph.size.cx, y + glyph.size.cy};
    if (glyph.picture != nullptr) {
        // A GlyphProperty picture is drawn whole through a temporary canvas on the face DC; a
        // strip goes through DrawGlyph with the frame BitButtonGlyphNumber picks for the state.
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
    // A disabled button uses its DisabledIndex icon; without one, the normal icon is blended at
    // 50% with the system button-shadow colour.
    if (state.enabled) ImageList_Draw(glyph.images, glyph.imageIndex, dc, x, y, ILD_TRANSPARENT);
    else if (glyph.disabledIndex != -1) ImageList_Draw(glyph.images, glyph.disabledIndex, dc, x, y, ILD_TRANSPARENT);
    else
        ImageList_DrawEx(glyph.images, glyph.imageIndex, dc, x, y, 0, 0, CLR_NONE, GetSysColor(COLOR_BTNSHADOW),
                         ILD_TRANSPARENT | ILD_BLEND50);
}

void TSkinBitButton::MeasureCaption(HDC face, const RECT& whole, const std::wstring& text, GlyphTextInput& in) {
    if (text.empty()) return;
    RECT area = whole;
    InflateRect(&area, -2, -2);
    // When IsAcross holds, the glyph's width plus a gap of 2 comes off the right side; otherwise
    // its height comes off the bottom. A 100 x 30 face with a 16-pixel glyph leaves text 78 pixels
    // to wrap in.
    if (IsAcross(in.layout)) area.right -= in.glyphWidth + 2;
    else area.bottom -= in.glyphHeight + 2;
    DrawTextAuto(face, text, area, DT_CALCRECT | DT_WORDBREAK);
    in.textWidth = area.right - area.left;
    in.textHeight = area.bottom - area.top;
}

RECT TSkinBitButton::DrawPlacedCaption(HDC face, const std::wstring& text, const GlyphTextInput& in,
                                       const GlyphTextPlacement& at) const {
    // The caption gets exactly its measured size at the placed origin; Right layouts align it
    // right and non-across layouts centre it.
    RECT t{at.textX, at.textY, at.textX + in.textWidth, at.textY + in.textHeight};
    UINT flags = DT_WORDBREAK;
    if (in.layout == GlyphLayout::Right) flags |= DT_RIGHT;
    if (!IsAcross(in.layout)) flags |= DT_CENTER;
    const int oldMode = SetBkMode(face, TRANSPARENT);
    DrawTextAuto(face, text, t, AddRtlReading(*this, flags));
    SetBkMode(face, oldMode);
    return t;
}

void TSkinBitButton::PaintSkin(HDC dc, const RECT& rect) {
    TDataSkinObject* object = FaceObject();
    if (object == nullptr) return;
    const ButtonFaceState state = ReadFaceState();
    const int frame = PushButtonFrame(state);
    HDC face = PaintFace(rect, frame, *object);
    const RECT whole{0, 0, FaceBitmap.Width(), FaceBitmap.Height()};
    HFONT windowFont = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    // The window's font is selected, or the stock GUI font when it has none, before
    // SelectCaptionFont for the frame; the two old objects are restored in reverse order at the
    // end.
    HGDIOBJ firstFont = SelectObject(face, windowFont != nullptr ? windowFont : GetStockObject(DEFAULT_GUI_FONT));
    HGDIOBJ oldFont = SelectCaptionFont(frame);

    const GlyphSource glyph = ReadGlyph();
    GlyphTextInput in = ReadLayout(whole, glyph);
    const std::wstring text = CaptionWithLineBreak(WindowText);
    MeasureCaption(face, whole, text, in);
    const GlyphTextPlacement at = PlaceGlyphAndText(in);
    DrawGlyphAt(face, glyph, state, at.glyphX, at.glyphY);

    if (!text.empty()) {
        RECT t = DrawPlacedCaption(face, text, in, at);
        if (ShowsFocusRect()) {
            InflateRect(&t, 2, 2);
            DrawFocusRect(face, &t);
        }
    }
    // The whole face, sized by FaceBitmap, goes to rect's top-left corner.
    BitBlt(dc, rect.left, rect.top, whole.right, whole.bottom, face, 0, 0, SRCCOPY);
    SelectObject(face, oldFont);
    SelectObject(face, firstFont);
}

}  // namespace skin
