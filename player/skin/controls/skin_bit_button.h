// TSkinBitButton: a push button face with a glyph and its caption laid out by the button's
// Layout, Margin and Spacing (PlaceGlyphAndText). The glyph is glyph 1 of the "Glyph" strip
// (3 pressed, 2 disabled), or an icon of the "Images" list; with GlyphProperty set, that object
// property's whole picture is the glyph.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include "skin_button.h"

namespace skin {

class TSkinBitButton : public TSkinButton {
    TK_CLASS(TSkinBitButton)
public:
    explicit TSkinBitButton(tk::TComponent* owner);
    void PaintSkin(HDC dc, const RECT& rect) override;

    std::wstring GlyphProperty;  // "" or, for picture-glyph buttons, "PngImage"

protected:
    // The size text takes word-wrapped in the face `whole` inset by 2, less the glyph and a gap
    // of 2 on the glyph's side, into in.textWidth and in.textHeight; nothing for no text.
    static void MeasureCaption(HDC face, const RECT& whole, const std::wstring& text, GlyphTextInput& in);
    // text word-wrapped at its placement (aligned by the layout) on a transparent background;
    // returns the rectangle it was given.
    RECT DrawPlacedCaption(HDC face, const std::wstring& text, const GlyphTextInput& in,
                           const GlyphTextPlacement& at) const;

private:
    struct GlyphSource {
        tk::TBitmap* picture = nullptr;  // the strip, or the whole picture of GlyphProperty
        int count = 1;
        HIMAGELIST images = nullptr;
        int imageIndex = -1, disabledIndex = -1;
        SIZE size{0, 0};
    };
    GlyphSource ReadGlyph() const;
    GlyphTextInput ReadLayout(const RECT& rect, const GlyphSource& glyph) const;
    void DrawGlyphAt(HDC dc, const GlyphSource& glyph, const ButtonFaceState& state, int x, int y);
};

// The layout of a Layout property's identifier (compared lower-cased); Left for anything else.
GlyphLayout GlyphLayoutOf(const std::wstring& identifier);

}  // namespace skin
