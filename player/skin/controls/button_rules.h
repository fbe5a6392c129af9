// The arithmetic of the button-like skinners, kept free of GDI so that it is tested natively:
// which face frame a push button shows, which text colour goes with it, which glyph of a bit
// button's strip is drawn, where a bit button puts its glyph and its text, and which frame of
// the check and radio strips a state picks.
#pragma once

namespace skin {

// Frames of the "Buttons" face picture.
enum ButtonFaceFrame : int { bfNormal = 1, bfPressed = 2, bfDisabled = 3, bfHot = 4, bfFocused = 5 };

struct ButtonFaceState {
    bool pressed = false;
    bool hot = false;
    bool focused = false;
    bool enabled = true;
};

// Pressed 2, else hot 4, else focused 5, else 1; a disabled button shows 3 whatever else holds.
int PushButtonFrame(const ButtonFaceState& state);

// Where a face's text colour comes from.
enum class ButtonTextSource { Font, NormalColour2, MouseOverColour2, PressedColour2, ButtonShadow };
struct ButtonTextColours {
    bool hasNormal2 = false, hasMouseOver2 = false, hasPressed2 = false;
};
// The skin's second colour of the frame's state when the skin gives one, the button shadow when
// disabled, else the font's own colour.
ButtonTextSource ButtonTextSourceOf(int frame, const ButtonTextColours& given);

// The glyph of a bit button's strip: 3 pressed, 2 disabled, else 1 (a disabled button is never
// shown pressed).
int BitButtonGlyphNumber(const ButtonFaceState& state);

// A glyph strip's count as the drawing uses it: a count below 1 is one glyph, so that the strip
// width is never divided by zero.
int GlyphCountOf(int numGlyphs);
// One glyph's width in a strip of that count.
int GlyphWidthOf(int stripWidth, int numGlyphs);
// The glyph actually drawn when `requested` is asked of a strip of `count` glyphs: the first
// one when the strip is shorter.
int GlyphToDraw(int count, int requested);

enum class GlyphLayout { Left, Right, Top, Bottom };

// Glyph and text run across the button (Left, Right), not down it (Top, Bottom).
inline bool IsAcross(GlyphLayout layout) {
    return layout == GlyphLayout::Left || layout == GlyphLayout::Right;
}

struct GlyphTextInput {
    GlyphLayout layout = GlyphLayout::Left;
    int width = 0, height = 0;            // the button
    int glyphWidth = 0, glyphHeight = 0;  // 0 x 0: no glyph
    int textWidth = 0, textHeight = 0;    // 0 x 0: no text
    int margin = -1, spacing = 4;         // -1: computed
    bool centred = false;                 // the control's Alignment is centre
};

struct GlyphTextPlacement {
    int glyphX = 0, glyphY = 0;
    int textX = 0, textY = 0;
    int margin = 0, spacing = 0;  // as used after the -1 rules
};

// Glyph and text side by side along the layout's direction, each centred across it. With the
// margin -1 (or centred text) and the spacing -1, margin, spacing and the end left over share
// the free length in thirds.
GlyphTextPlacement PlaceGlyphAndText(const GlyphTextInput& in);

// A speed button's face: Down shows it pressed whatever else holds; otherwise disabled 3,
// pressed 2, hot 4, else 1 (a speed button takes no focus).
int SpeedButtonFrame(bool down, const ButtonFaceState& state);
// Its glyph: 4 while Down, else 3 on the pressed face, 2 on the disabled one, else 1.
int SpeedButtonGlyphNumber(bool down, int frame);
// A flat speed button shows its face only while pressed or hot.
bool SpeedButtonShowsFace(bool flat, int frame);
// A speed button's glyph and text: as PlaceGlyphAndText, except that a margin of -1 with a given
// spacing centres the pair one pixel further along.
GlyphTextPlacement PlaceSpeedButtonGlyphAndText(const GlyphTextInput& in);

// A menu button's face: pressed 2, else focused or hot 4, else 1; disabled 3 (no focused face).
int MenuButtonFrame(const ButtonFaceState& state);

// The face of a toolbar button for its custom-draw item state (CDIS_ bits): selected 2, else
// focused or hot 4, else the default state 1 unless grayed or disabled; 0: nothing is drawn.
int ToolbarButtonFrame(unsigned itemState);

// The check-box frame for the state the control reports: `base` is 1 unchecked, 2 checked or
// 4 grayed. Disabled adds 2 to a checked or unchecked state; grayed is 4 disabled or not. A
// strip of exactly 12 frames has its own order (2 -> 5, 3 -> 4, 4 -> 8, grayed 9 or 12 when
// disabled).
int CheckBoxFrame(int base, bool disabled, bool indeterminate, int frameCount);
// The radio frame: 1 unchecked, 2 checked, plus 2 when disabled; a strip of exactly 8 frames
// remaps 2 -> 5, 3 -> 4, 4 -> 8.
int RadioButtonFrame(bool checked, bool disabled, int frameCount);

}  // namespace skin
