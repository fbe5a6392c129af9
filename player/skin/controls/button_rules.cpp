/*
 * Pure integer rules that turn button states into frame and glyph numbers of skin strips, and that
 * place a glyph and text inside a button. Each frame function tests the states in a fixed order,
 * and the first test that matches decides. PlaceSpeedButtonGlyphAndText adjusts its input and then
 * calls PlaceGlyphAndText. The check-box and radio functions share RemapLongStrip for the 12- and
 * 8-frame strips.
 */
#include "button_rules.h"

namespace skin {

int PushButtonFrame(const ButtonFaceState& state) {
    // Disabled is tested first, so it wins over pressed, hot or focused.
    if (!state.enabled) return bfDisabled;
    if (state.pressed) return bfPressed;
    if (state.hot) return bfHot;
    if (state.focused) return bfFocused;
    return bfNormal;
}

ButtonTextSource ButtonTextSourceOf(int frame, const ButtonTextColours& given) {
    switch (frame) {
        case bfDisabled:
            return ButtonTextSource::ButtonShadow;
        case bfNormal:
            // Focused (5) and any unknown frame fall to the default, the font's colour.
            return given.hasNormal2 ? ButtonTextSource::NormalColour2 : ButtonTextSource::Font;
        case bfHot:
            return given.hasMouseOver2 ? ButtonTextSource::MouseOverColour2 : ButtonTextSource::Font;
        case bfPressed:
            return given.hasPressed2 ? ButtonTextSource::PressedColour2 : ButtonTextSource::Font;
        default:
            return ButtonTextSource::Font;
    }
}

int BitButtonGlyphNumber(const ButtonFaceState& state) {
    if (!state.enabled) return 2;
    // Disabled is tested first, so a disabled pressed button gets 2.
    return state.pressed ? 3 : 1;
}

int GlyphCountOf(int numGlyphs) {
    return numGlyphs < 1 ? 1 : numGlyphs;
}

int GlyphWidthOf(int stripWidth, int numGlyphs) {
    // Example: a 64-pixel strip of 4 glyphs gives 16; a count of 0 gives the whole 64.
    return stripWidth / GlyphCountOf(numGlyphs);
}

int GlyphToDraw(int count, int requested) {
    // Example: count 2 with request 3 gives 1, and a request of 0 gives 1.
    return GlyphCountOf(count) >= requested && requested >= 1 ? requested : 1;
}

GlyphTextPlacement PlaceGlyphAndText(const GlyphTextInput& in) {
    const bool across = IsAcross(in.layout);
    const int length = across ? in.width : in.height;  // the free length along the layout
    const int cross = across ? in.height : in.width;
    const int g = across ? in.glyphWidth : in.glyphHeight;
    const int t = across ? in.textWidth : in.textHeight;
    // Absence is judged on both dimensions, not only along the layout.
    const bool noText = in.textWidth == 0 && in.textHeight == 0;
    const bool noGlyph = in.glyphWidth == 0 && in.glyphHeight == 0;

    int margin = in.margin, spacing = in.spacing;
    // With only a glyph or only text there is no gap between the two.
    if (noText || noGlyph) spacing = 0;
    if (margin == -1 || in.centred) {
        if (spacing == -1) {
            // Example: length 100, glyph 16, text 40 give margin = spacing = (100-16-40)/3 = 14,
            // so the glyph sits at 14 and the text at 14+16+14 = 44.
            margin = (length - g - t) / 3;
            spacing = margin;
        } else {
            // Example: length 100, glyph 16, spacing 4, text 40 give margin (100-16-4-40)/2 = 20.
            margin = (length - g - spacing - t) / 2;
        }
    } else if (spacing == -1) {
        // A fixed margin with spacing -1 splits the rest between the spacing and the far end.
        spacing = (length - margin - g - t) / 2;
    }

    int glyphMain = 0, textMain = 0;
    switch (in.layout) {
        case GlyphLayout::Left:
        case GlyphLayout::Top:
            glyphMain = margin;
            textMain = margin + g + spacing;
            break;
        case GlyphLayout::Right:
        case GlyphLayout::Bottom:
            // Right and Bottom measure the margin from the far end, with the text before the
            // glyph: length 100, margin 20, glyph 16 put the glyph at 64 and the text at 64-4-40 =
            // 20.
            glyphMain = length - margin - g;
            textMain = glyphMain - spacing - t;
            break;
    }
    // The +1 rounds an odd difference up: cross 25 with a 16-pixel glyph gives (9+1)/2 = 5.
    const int glyphCross = (cross - (across ? in.glyphHeight : in.glyphWidth) + 1) / 2;
    const int textCross = (cross - (across ? in.textHeight : in.textWidth) + 1) / 2;

    GlyphTextPlacement out;
    out.margin = margin;
    out.spacing = spacing;
    if (across) {
        out.glyphX = glyphMain, out.glyphY = glyphCross;
        out.textX = textMain, out.textY = textCross;
    } else {
        out.glyphX = glyphCross, out.glyphY = glyphMain;
        out.textX = textCross, out.textY = textMain;
    }
    return out;
}

int SpeedButtonFrame(bool down, const ButtonFaceState& state) {
    // Down is tested before enabled, so a disabled button that is Down still shows pressed.
    if (down) return bfPressed;
    if (!state.enabled) return bfDisabled;
    if (state.pressed) return bfPressed;
    return state.hot ? bfHot : bfNormal;
}

int SpeedButtonGlyphNumber(bool down, int frame) {
    if (down) return 4;
    if (frame == bfPressed) return 3;
    return frame == bfDisabled ? 2 : 1;
}

bool SpeedButtonShowsFace(bool flat, int frame) {
    return !flat || frame == bfPressed || frame == bfHot;
}

GlyphTextPlacement PlaceSpeedButtonGlyphAndText(const GlyphTextInput& in) {
    // Only a margin of -1 with a given spacing takes this function's own path.
    if (in.margin != -1 || in.spacing == -1) return PlaceGlyphAndText(in);
    const bool across = IsAcross(in.layout);
    const int length = across ? in.width : in.height;
    const int g = across ? in.glyphWidth : in.glyphHeight;
    const int t = across ? in.textWidth : in.textHeight;
    const bool alone = (in.textWidth == 0 && in.textHeight == 0) || (in.glyphWidth == 0 && in.glyphHeight == 0);
    GlyphTextInput given = in;
    given.centred = false;
    // Example: length 100, glyph 16, spacing 4, text 40 give margin (100-16-4-40)/2+1 = 21.
    // Clearing centred keeps that margin in PlaceGlyphAndText.
    given.margin = (length - g - (alone ? 0 : in.spacing) - t) / 2 + 1;
    return PlaceGlyphAndText(given);
}

int MenuButtonFrame(const ButtonFaceState& state) {
    if (!state.enabled) return bfDisabled;
    if (state.pressed) return bfPressed;
    return state.focused || state.hot ? bfHot : bfNormal;
}

int ToolbarButtonFrame(unsigned itemState) {
    // These are the values of the CDIS_ flags of the same names.
    constexpr unsigned kSelected = 0x1, kGrayed = 0x2, kDisabled = 0x4, kFocus = 0x10, kDefault = 0x20, kHot = 0x40;
    if ((itemState & kSelected) != 0) return bfPressed;
    if ((itemState & (kFocus | kHot)) != 0) return bfHot;
    if ((itemState & (kGrayed | kDisabled)) == 0 && (itemState & kDefault) != 0) return bfNormal;
    // A grayed or disabled item, or one without the default bit, gets 0.
    return 0;
}

namespace {

// The order of the long strips: 12-frame check and 8-frame radio strips.
int RemapLongStrip(int frame) {
    switch (frame) {
        case 2:
            return 5;
        case 3:
            return 4;
        case 4:
            return 8;
        default:
            return frame;
    }
}

}  // namespace

int CheckBoxFrame(int base, bool disabled, bool indeterminate, int frameCount) {
    // A base of 4 counts as grayed even without indeterminate.
    const bool grayed = indeterminate || base == 4;
    // Grayed has one frame of its own, disabled or not: adding 2 to it would leave the strip.
    const int frame = grayed ? 4 : (base == 2 ? 2 : 1) + (disabled ? 2 : 0);
    // A strip of any size other than 12 keeps the plain numbering.
    if (frameCount != 12) return frame;
    // A grayed frame on the 12-frame strip skips the remap. A checked disabled box there goes 2+2
    // = 4, which is remapped to 8.
    if (grayed) return disabled ? 12 : 9;
    return RemapLongStrip(frame);
}

int RadioButtonFrame(bool checked, bool disabled, int frameCount) {
    const int frame = (checked ? 2 : 1) + (disabled ? 2 : 0);
    // On an 8-frame strip, checked enabled 2 becomes 5 and unchecked disabled 3 becomes 4.
    return frameCount == 8 ? RemapLongStrip(frame) : frame;
}

}  // namespace skin
