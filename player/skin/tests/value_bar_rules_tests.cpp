// The progress and track bars' arithmetic: the fill, centring a picture, chunk copies and the
// channel's three pieces. Runs natively and inside skin_track_tests under wine.
#include <gtest/gtest.h>

#include <array>

#include "value_bar_rules.h"

namespace skin {
namespace {

TEST(ValueBarRules, TheFillIsPositionOverTheUpperLimitWithoutTheLowerOne) {
    struct Case {
        int length, position, upper, filled;
        const char* what;
    };
    const Case cases[] = {
        {200, 75, 100, 150, "a range of 50 to 100 at 75 fills three quarters, not half"},
        {200, 0, 100, 0, "position 0"},
        {200, 50, 0, 0, "upper limit 0"},
        {200, -5, 0, 0, "a negative range: no inverted fill"},
        {200, -5, 10, 0, "a negative position"},
        {200, 100, 100, 200, "full"},
        {200, 150, 100, 200, "past the upper limit: never beyond the bar"},
        {10, 1, 3, 3, "3.33 rounds down"},
        {10, 2, 3, 7, "6.67 rounds up"},
        {10, 1, 4, 3, "a half rounds up, as MulDiv does"},
        {0, 5, 10, 0, "an empty bar"},
        {30000, 70000, 100000, 21000, "large ranges do not overflow"},
        {2000, 2000000000, 2100000000, 1905, "nor do products past 32 bits"},
    };
    for (const Case& c : cases) EXPECT_EQ(ProgressFillLength(c.length, c.position, c.upper), c.filled) << c.what;
}

TEST(ValueBarRules, AShorterPictureIsCentredAndALongerOneStartsAtThePlace) {
    struct Case {
        int start, extent, size, at;
    };
    const Case cases[] = {
        {10, 15, 5, 15},  // (15 - 5) / 2 = 5
        {10, 16, 5, 15},  // 5.5 rounds down
        {10, 5, 5, 10},   // as long as the place
        {10, 4, 5, 10},   // longer: at the start, overhanging at the end
        {-3, 9, 2, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredStart(c.start, c.extent, c.size), c.at) << c.size << " in " << c.extent << " from " << c.start;
}

TEST(ValueBarRules, ChunksReachPastTheFilledEnd) {
    struct Case {
        int filled, chunk, copies;
    };
    const Case cases[] = {{0, 8, 0}, {1, 8, 1}, {7, 8, 1}, {8, 8, 2}, {100, 8, 13}, {5, 0, 6}, {5, -2, 6}, {-4, 8, 0}};
    for (const Case& c : cases) EXPECT_EQ(ChunkCopies(c.filled, c.chunk), c.copies) << c.filled << " / " << c.chunk;
}

// A slice's target start and length, then its source start and length.
std::array<int, 4> Fields(const AxisSlice& slice) {
    return {slice.targetStart, slice.targetLength, slice.sourceStart, slice.sourceLength};
}

TEST(ValueBarRules, AChannelKeepsItsCapsAndStretchesItsMiddle) {
    struct Case {
        int start, length, picture, capBefore, capAfter;
        std::array<std::array<int, 4>, 3> slices;  // Fields of each
    };
    const Case cases[] = {
        // A 24-pixel picture with caps of 3 over a channel at [8, 108).
        {8, 100, 24, 3, 3, {{{8, 3, 0, 3}, {11, 94, 3, 18}, {105, 3, 21, 3}}}},
        // Uneven caps; the middle piece is what lies between them in both.
        {0, 50, 16, 1, 4, {{{0, 1, 0, 1}, {1, 45, 1, 11}, {46, 4, 12, 4}}}},
    };
    for (const Case& c : cases) {
        const auto slices = ThreeSlices(c.start, c.length, c.picture, c.capBefore, c.capAfter);
        for (size_t i = 0; i < slices.size(); ++i)
            EXPECT_EQ(Fields(slices[i]), c.slices[i])
                << "caps " << c.capBefore << " and " << c.capAfter << ", slice " << i;
    }

    // A channel shorter than both caps draws no middle; a cap of 0 draws nothing.
    const auto tight = ThreeSlices(0, 5, 24, 3, 3);
    EXPECT_TRUE(tight[1].Empty());
    EXPECT_EQ(tight[2].targetStart, 2);
    EXPECT_TRUE(ThreeSlices(0, 50, 24, 0, 3)[0].Empty());
    // A picture no longer than its caps has no middle to stretch.
    EXPECT_TRUE(ThreeSlices(0, 50, 6, 3, 3)[1].Empty());
}

}  // namespace
}  // namespace skin
