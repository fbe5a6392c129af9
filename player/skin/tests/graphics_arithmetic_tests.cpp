// The drawing arithmetic that needs no GDI: colour blending with both weight scales and system
// colours, the saturation measure, gradient tables and their 16-slot cache, and where a frame
// and its nine pieces lie.
#include <gtest/gtest.h>

#include <vector>

#include "colour_blend.h"
#include "gradient_table.h"
#include "nine_slice.h"

namespace skin {
namespace {

// Gives index 0x0F one colour and every other index another, so a blend case can tell which system
// colour was resolved on which side.
uint32_t FakeSystemColours(int index) {
    return index == 0x0F ? 0x00C8D0D4 : 0x00102030;
}

// Swaps the fake resolver in for each test and puts back whatever SetSystemColourResolver
// returned, so later tests see the resolver they had before.
class SystemColours : public testing::Test {
protected:
    void SetUp() override { previous_ = SetSystemColourResolver(FakeSystemColours); }
    void TearDown() override { SetSystemColourResolver(previous_); }

private:
    SystemColourResolver previous_ = nullptr;
};

// A weight below 100 is the first colour's share in percent, and a larger one is its share in
// thousandths. For example, weight 150 of 0x80 against 0xFF gives 0x80 x 0.15 + 0xFF x 0.85 =
// 235.95, which is 0xEC per channel. Weight 0 gives the second colour whole and 1000 gives the
// first whole.
TEST_F(SystemColours, BlendWeighsInPercentBelowHundredElseInThousandths) {
    // Under the fake resolver these come out as 0xC8D0D4 and 0x102030, the values the last two
    // cases expect.
    const tk::TColor btnFace = tk::clBtnFace, btnShadow = tk::clBtnShadow;
    struct Case {
        tk::TColor a, b;
        int weight;
        tk::TColor expected;
    } cases[] = {
        {0x808080, 0xFFFFFF, 150, 0xECECEC},  // 15 % of the first
        {0x000000, 0xFFFFFF, 50, 0x808080},     {0x0000FF, 0xFF0000, 0, 0xFF0000}, {0x0000FF, 0xFF0000, 1000, 0x0000FF},
        {0x102030, 0x302010, 99, 0x102030},      // (c1 x 99 + c2 + 50) div 100 per channel
        {0x7F112233, 0x7F112233, 50, 0x112233},  // a plain colour's high byte is dropped
        {btnFace, 0x000000, 1000, 0xC8D0D4},     // system colours resolved, either side
        {0x000000, btnShadow, 0, 0x102030},
    };
    // Prints the two colours in hex and the weight in decimal on failure; std::dec switches the
    // stream back before the weight.
    for (const Case& c : cases)
        EXPECT_EQ(Blend(c.a, c.b, c.weight), c.expected)
            << std::hex << c.a << " " << c.b << " " << std::dec << c.weight;
}

// A colour whose brightest channel is below 160 always measures 200. Otherwise the result is (max
// − min) x 255 / max with halves rounded up. For 0x5050A0 that is 80 x 255 / 160 = 127.5, giving
// 128, and for 0xA0A0A0 it is 0.
TEST(SaturationValue, MeasuresOnlyColoursWithABrightChannel) {
    struct Case {
        tk::TColor colour;
        int expected;
    } cases[] = {
        {0x202020, 200},      {0x9F9F9F, 200},                                  // no channel reaches 160
        {0x0000FF, 255},      {0xA0A0A0, 0},   {0x5000A0, 255}, {0xA9A9AA, 2},  // 1 x 255 / 170 = 1.5, halves round up
        {0xA7A7AA, 5},                                                          // 4.5
        {0x5050A0, 128},                                                        // 80 x 255 / 160 = 127.5
        {tk::clBtnFace, 200},  // the low bytes as they stand: not resolved
    };
    for (const Case& c : cases) EXPECT_EQ(SaturationValue(c.colour), c.expected) << std::hex << c.colour;
}

// Clears the cache before and after each test, so slot numbers start at 0 and no table outlives
// its test.
class GradientTest : public testing::Test {
protected:
    void SetUp() override { ClearGradientCache(); }
    void TearDown() override { ClearGradientCache(); }
};

// A one-entry table is the midpoint with division toward zero: 255 / 2 = 127 rising, and 255 − 127
// = 128 falling. In the four-entry case blue falls by 3 per step (10, 7, 4, 1).
TEST_F(GradientTest, EntriesStepEachChannelWithDivisionTowardZero) {
    EXPECT_EQ(GradientEntries(MakeGradient(1, 0x000000, 0x0000FF)), std::vector<tk::TColor>{0x00007F});
    EXPECT_EQ(GradientEntries(MakeGradient(1, 0x0000FF, 0x000000)), std::vector<tk::TColor>{0x000080});  // 255 - 127

    // d = 3: red rises by 10; blue falls by 10 and stops one step short of its end.
    EXPECT_EQ(GradientEntries(MakeGradient(4, 0x0A0000, 0x00000A)),
              (std::vector<tk::TColor>{0x0A0000, 0x070003, 0x040007, 0x01000A}));
    // d = 9 over the whole red range.
    std::vector<tk::TColor> red;
    for (int value : {0, 28, 57, 85, 113, 142, 170, 198, 227, 255}) red.push_back(value);
    EXPECT_EQ(GradientEntries(MakeGradient(10, 0x000000, 0x0000FF)), red);

    // A count of zero yields an empty table rather than a failure.
    EXPECT_TRUE(GradientEntries(MakeGradient(0, 0, 0xFFFFFF)).empty());
}

// Gradient looks a table up by count and both colours, and only a rising one is found again. A
// falling table gets a fresh slot on every call, though its entries match. Its last entry is 1
// rather than 0, so it stops short of its end.
TEST_F(GradientTest, RisingTableIsFoundAgainButAFallingOneIsRebuiltOnEachUse) {
    const int rising = Gradient(10, 0x000000, 0x0000FF);
    EXPECT_EQ(Gradient(10, 0x000000, 0x0000FF), rising);
    // Both a different count and a different end colour miss, so the lookup matches all three
    // keys.
    EXPECT_EQ(FindGradient(9, 0x000000, 0x0000FF), -1);
    EXPECT_EQ(FindGradient(10, 0x000000, 0x00FF00), -1);

    const int falling = Gradient(10, 0x0000FF, 0x000000);
    EXPECT_EQ(GradientEntries(falling).back(), 0x000001);
    const int again = Gradient(10, 0x0000FF, 0x000000);
    EXPECT_NE(again, falling);
    EXPECT_EQ(GradientEntries(again), GradientEntries(falling));
}

// Counts 2 to 17 fill slots 0 to 15 in turn. The next MakeGradient wraps to slot 0, so the count-2
// table can no longer be found while the count-3 table stays in slot 1.
TEST_F(GradientTest, SlotsWrapAfterSixteenAndTheNewestDuplicateIsFoundFirst) {
    for (int i = 0; i < kGradientSlots; ++i) EXPECT_EQ(MakeGradient(i + 2, 0, 0x0000FF), i);
    EXPECT_EQ(MakeGradient(5, 0, 0x00FF00), 0);  // overwrites the 2-entry table
    EXPECT_EQ(FindGradient(2, 0, 0x0000FF), -1);
    EXPECT_EQ(FindGradient(3, 0, 0x0000FF), 1);

    // MakeGradient never reuses a match: it writes the next slot even for an identical table.
    // FindGradient then returns the newest copy.
    EXPECT_EQ(MakeGradient(3, 0, 0x0000FF), 1);  // slot 1 again, then a copy in slot 2
    EXPECT_EQ(MakeGradient(3, 0, 0x0000FF), 2);
    EXPECT_EQ(FindGradient(3, 0, 0x0000FF), 2);
}

// Frame width is width / count for side-by-side and height / count for stacked, with any remainder
// dropped. For example, 31 / 3 = 10, so frame 3 spans 20 to 30 and column 30 is unused. A count of
// zero or below means one whole-picture frame, and an index of 0 or past the count falls back to
// frame 1.
TEST(FrameOf, CutsSideBySideOrStackedAndCountsNonsenseAsOne) {
    struct Case {
        const char* name;
        int width, height;
        FrameLayout layout;
        int count, index;
        SliceRect expected;
    } cases[] = {
        {"side by side, frame 2", 30, 8, FrameLayout::SideBySide, 3, 2, {10, 0, 20, 8}},
        {"stacked, frame 2", 12, 20, FrameLayout::Stacked, 2, 2, {0, 10, 12, 20}},
        {"remainder dropped", 31, 8, FrameLayout::SideBySide, 3, 3, {20, 0, 30, 8}},
        {"count 0 is one frame", 30, 8, FrameLayout::SideBySide, 0, 1, {0, 0, 30, 8}},
        {"negative count", 30, 8, FrameLayout::Stacked, -2, 1, {0, 0, 30, 8}},
        {"index 0", 30, 8, FrameLayout::SideBySide, 3, 0, {0, 0, 10, 8}},
        {"index past the count", 30, 8, FrameLayout::SideBySide, 3, 4, {0, 0, 10, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SliceRect frame = FrameOf(c.width, c.height, c.layout, c.count, c.index);
        EXPECT_EQ(frame, c.expected) << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom;
    }
}

// One expected piece: its kind, where it lands in the target and where it is read from in the
// picture.
struct Piece {
    SliceKind kind;
    SliceRect dest, source;
};

// Order matters as well as content. The size ASSERT stops the test before the loop could index
// past the shorter list.
void ExpectPieces(const std::vector<SlicePiece>& pieces, const std::vector<Piece>& expected) {
    ASSERT_EQ(pieces.size(), expected.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pieces[i].kind, expected[i].kind);
        EXPECT_EQ(pieces[i].dest, expected[i].dest);
        EXPECT_EQ(pieces[i].source, expected[i].source);
    }
}

constexpr SliceKind kCorner = SliceKind::Corner, kEdge = SliceKind::Edge, kCentre = SliceKind::Centre;

// Margins are left 2, top 1, right 3, bottom 2. In the 30 x 12 target the right column is 27 to 30
// and the bottom rows 10 to 12. In the frame they are 17 to 20 and rows 6 to 8, so corners copy at
// their own size while edges and centre stretch.
TEST(NineSlicePieces, CornersKeepTheirSizeInTheFixedOrder) {
    // Frame 2 of a side-by-side picture: x from 10 to 20, height 8; margins 2, 1, 3, 2.
    ExpectPieces(NineSlicePieces(30, 12, {2, 1, 3, 2}, {10, 0, 20, 8}),
                 {
                     {kCorner, {0, 0, 2, 1}, {10, 0, 12, 1}},    // top-left
                     {kCorner, {0, 10, 2, 12}, {10, 6, 12, 8}},  // bottom-left
                     {kCorner, {27, 0, 30, 1}, {17, 0, 20, 1}},  // top-right
                     {kEdge, {0, 1, 2, 10}, {10, 1, 12, 6}},     // left
                     {kEdge, {2, 0, 27, 1}, {12, 0, 17, 1}},     // top
                     {kCentre, {2, 1, 27, 10}, {12, 1, 17, 6}},
                     {kCorner, {27, 10, 30, 12}, {17, 6, 20, 8}},  // bottom-right, after the centre
                     {kEdge, {27, 1, 30, 10}, {17, 1, 20, 6}},     // right
                     {kEdge, {2, 10, 27, 12}, {12, 6, 17, 8}},     // bottom
                 });
}

// When width 4 is less than left + right (5), both side columns vanish. When height 2 is less than
// top + bottom (3), both rows vanish. The remaining pieces take the frame's full extent on that
// axis.
TEST(NineSlicePieces, MarginsThatDoNotFitTheTargetAreDropped) {
    // Narrower than left + right: only the top edge, the centre and the bottom edge remain,
    // each the frame's full width.
    ExpectPieces(NineSlicePieces(4, 12, {2, 1, 3, 2}, {0, 0, 10, 8}), {
                                                                          {kEdge, {0, 0, 4, 1}, {0, 0, 10, 1}},
                                                                          {kCentre, {0, 1, 4, 10}, {0, 1, 10, 6}},
                                                                          {kEdge, {0, 10, 4, 12}, {0, 6, 10, 8}},
                                                                      });
    // Lower than top + bottom.
    ExpectPieces(NineSlicePieces(30, 2, {2, 1, 3, 2}, {0, 0, 10, 8}), {
                                                                          {kEdge, {0, 0, 2, 2}, {0, 0, 2, 8}},
                                                                          {kCentre, {2, 0, 27, 2}, {2, 0, 7, 8}},
                                                                          {kEdge, {27, 0, 30, 2}, {7, 0, 10, 8}},
                                                                      });
}

// A zero-width middle column in either the target or the source drops the top edge, centre and
// bottom edge, leaving corners and side edges.
TEST(NineSlicePieces, EmptyPiecesAreLeftOutAndNegativeMarginsCountAsZero) {
    // Exactly left + right wide: no column between the margins in the target.
    ExpectPieces(NineSlicePieces(5, 3, {2, 1, 3, 1}, {0, 0, 10, 8}), {
                                                                         {kCorner, {0, 0, 2, 1}, {0, 0, 2, 1}},
                                                                         {kCorner, {0, 2, 2, 3}, {0, 7, 2, 8}},
                                                                         {kCorner, {2, 0, 5, 1}, {7, 0, 10, 1}},
                                                                         {kEdge, {0, 1, 2, 2}, {0, 1, 2, 7}},
                                                                         {kCorner, {2, 2, 5, 3}, {7, 7, 10, 8}},
                                                                         {kEdge, {2, 1, 5, 2}, {7, 1, 10, 7}},
                                                                     });
    // A frame no wider than its margins: nothing between them in the source.
    ExpectPieces(NineSlicePieces(10, 3, {2, 1, 3, 1}, {0, 0, 5, 8}), {
                                                                         {kCorner, {0, 0, 2, 1}, {0, 0, 2, 1}},
                                                                         {kCorner, {0, 2, 2, 3}, {0, 7, 2, 8}},
                                                                         {kCorner, {7, 0, 10, 1}, {2, 0, 5, 1}},
                                                                         {kEdge, {0, 1, 2, 2}, {0, 1, 2, 7}},
                                                                         {kCorner, {7, 2, 10, 3}, {2, 7, 5, 8}},
                                                                         {kEdge, {7, 1, 10, 2}, {2, 1, 5, 7}},
                                                                     });
    // Negative margins act as zero, so only the centre remains, copied whole.
    ExpectPieces(NineSlicePieces(4, 2, {-1, -5, 0, 0}, {0, 0, 4, 2}), {{kCentre, {0, 0, 4, 2}, {0, 0, 4, 2}}});
}

}  // namespace
}  // namespace skin
