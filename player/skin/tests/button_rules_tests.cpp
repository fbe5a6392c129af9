// The button skinners' arithmetic: face frames and text colours by state, the bit button's glyph
// and text layout, and the check and radio frames with the long strips' own orders.
#include <gtest/gtest.h>

#include "button_rules.h"

namespace skin {
namespace {

TEST(ButtonRules, FaceFrameAndTextColourFollowTheState) {
    struct Case {
        ButtonFaceState state;
        int frame;
        ButtonTextSource text;
    };
    // All three skin colours are given, so each frame shows its own source rather than the font
    // fallback.
    const ButtonTextColours all{true, true, true};
    // A false last field gives frame 3 even with every other field set; the frame then picks the
    // text source, and the focused frame 5 falls back to the font.
    const Case cases[] = {
        {{false, false, false, true}, 1, ButtonTextSource::NormalColour2},
        {{false, true, false, true}, 4, ButtonTextSource::MouseOverColour2},
        {{true, true, true, true}, 2, ButtonTextSource::PressedColour2},
        {{false, false, true, true}, 5, ButtonTextSource::Font},
        {{true, true, true, false}, 3, ButtonTextSource::ButtonShadow},  // disabled wins
    };
    for (const Case& c : cases) {
        const int frame = PushButtonFrame(c.state);
        EXPECT_EQ(frame, c.frame);
        EXPECT_EQ(ButtonTextSourceOf(frame, all), c.text) << "frame " << frame;
    }
    // A colour the skin does not give leaves the font's.
    EXPECT_EQ(ButtonTextSourceOf(4, {true, false, true}), ButtonTextSource::Font);
}

TEST(ButtonRules, GlyphCountBelowOneIsOneGlyph) {
    EXPECT_EQ(GlyphWidthOf(36, 0), 36);  // no division by zero
    EXPECT_EQ(GlyphWidthOf(36, -2), 36);
    // 36 / 3 = 12 per glyph; the zero and negative counts above are taken as one glyph, giving the
    // whole strip width.
    EXPECT_EQ(GlyphWidthOf(36, 3), 12);
    EXPECT_EQ(GlyphToDraw(1, 3), 1);  // a pressed glyph the strip lacks: the first one
    EXPECT_EQ(GlyphToDraw(4, 3), 3);
    EXPECT_EQ(BitButtonGlyphNumber({true, false, false, true}), 3);
    EXPECT_EQ(BitButtonGlyphNumber({false, false, false, false}), 2);
}

TEST(ButtonRules, GlyphAndTextLayoutTable) {
    // Worked through the first rows: the glyph sits at the margin 4 and the text at 4 + 16 + 2 =
    // 22, each centred alone vertically, (40 - 12) / 2 = 14 and (40 - 14) / 2 = 13; Right puts the
    // glyph at 100 - 4 - 16 = 80 and the text at 80 - 2 - 30 = 48.
    struct Case {
        GlyphLayout layout;
        int margin, spacing;
        bool centred;
        int glyphX, glyphY, textX, textY;
    };
    // A 100 x 40 button, a 16 x 12 glyph, a 30 x 14 text.
    const Case cases[] = {
        {GlyphLayout::Left, 4, 2, false, 4, 14, 22, 13},
        {GlyphLayout::Left, -1, -1, false, 18, 14, 52, 13},  // thirds: (100 - 16 - 30) / 3 = 18
        {GlyphLayout::Left, -1, 4, false, 25, 14, 45, 13},   // (100 - 16 - 4 - 30) / 2 = 25
        {GlyphLayout::Left, 4, -1, false, 4, 14, 45, 13},    // spacing (100 - 4 - 16 - 30) / 2 = 25
        {GlyphLayout::Left, 4, 2, true, 26, 14, 44, 13},     // centred text: margin computed
        {GlyphLayout::Right, 4, 2, false, 80, 14, 48, 13},
        {GlyphLayout::Top, 3, 1, false, 42, 3, 35, 16},
        {GlyphLayout::Bottom, 3, 1, false, 42, 25, 35, 10},
        {GlyphLayout::Top, -1, -1, false, 42, 4, 35, 20},  // (40 - 12 - 14) / 3 = 4
    };
    for (const Case& c : cases) {
        GlyphTextInput in;
        in.layout = c.layout;
        in.width = 100, in.height = 40;
        in.glyphWidth = 16, in.glyphHeight = 12;
        in.textWidth = 30, in.textHeight = 14;
        in.margin = c.margin, in.spacing = c.spacing, in.centred = c.centred;
        // Centred text centres the whole block, (100 - (16 + 2 + 30)) / 2 = 26, text at 26 + 16 +
        // 2 = 44; Top centres across, (100 - 16) / 2 = 42 and (100 - 30) / 2 = 35, text at 3 + 12
        // + 1 = 16; Bottom stacks upward, 40 - 3 - 12 = 25, then 25 - 1 - 14 = 10.
        const GlyphTextPlacement p = PlaceGlyphAndText(in);
        const std::string label = "layout " + std::to_string(static_cast<int>(c.layout)) + " margin " +
                                  std::to_string(c.margin) + " spacing " + std::to_string(c.spacing);
        EXPECT_EQ(p.glyphX, c.glyphX) << label;
        EXPECT_EQ(p.glyphY, c.glyphY) << label;
        EXPECT_EQ(p.textX, c.textX) << label;
        EXPECT_EQ(p.textY, c.textY) << label;
    }
}

TEST(ButtonRules, AGlyphWithoutTextHasNoSpacing) {
    GlyphTextInput in;
    in.width = 60, in.height = 30, in.glyphWidth = 12, in.glyphHeight = 12, in.margin = -1, in.spacing = -1;
    // With no text, spacing becomes 0 and the -1 margin centres the glyph: (60 - 12) / 2 = 24
    // across and (30 - 12) / 2 = 9 down.
    const GlyphTextPlacement p = PlaceGlyphAndText(in);
    EXPECT_EQ(p.spacing, 0);
    EXPECT_EQ(p.margin, 24);  // the spacing is no longer -1: the glyph is centred
    EXPECT_EQ(p.glyphX, 24);
    EXPECT_EQ(p.glyphY, 9);
}

TEST(ButtonRules, CheckAndRadioFramesWithTheLongStrips) {
    struct Case {
        int base;
        bool disabled, indeterminate;
        int four, twelve;
    };
    // On a 4-frame strip bases 1 and 2 keep their number, disabled gives 3 or 4, and indeterminate
    // or base 4 always gives 4; a 12-frame strip maps base 2 to 5, disabled to 4 or 8, and
    // indeterminate or base 4 to 9, or 12 when disabled.
    const Case checks[] = {
        {1, false, false, 1, 1}, {2, false, false, 2, 5}, {1, true, false, 3, 4},  {2, true, false, 4, 8},
        {1, false, true, 4, 9},  {1, true, true, 4, 12},  {4, false, false, 4, 9}, {4, true, false, 4, 12},
    };
    for (const Case& c : checks) {
        EXPECT_EQ(CheckBoxFrame(c.base, c.disabled, c.indeterminate, 4), c.four)
            << c.base << c.disabled << c.indeterminate;
        EXPECT_EQ(CheckBoxFrame(c.base, c.disabled, c.indeterminate, 12), c.twelve)
            << c.base << c.disabled << c.indeterminate;
    }
    struct Radio {
        bool checked, disabled;
        int four, eight;
    };
    // On a 4-frame strip radios use 1 to 4 in order; on an 8-frame strip checked moves to 5,
    // disabled to 4 and disabled checked to 8.
    const Radio radios[] = {{false, false, 1, 1}, {true, false, 2, 5}, {false, true, 3, 4}, {true, true, 4, 8}};
    for (const Radio& r : radios) {
        EXPECT_EQ(RadioButtonFrame(r.checked, r.disabled, 4), r.four);
        EXPECT_EQ(RadioButtonFrame(r.checked, r.disabled, 8), r.eight);
    }
}

}  // namespace
}  // namespace skin
