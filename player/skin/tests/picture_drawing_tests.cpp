// The picture drawers on memory DCs: nine-piece composition, transparent copies on both
// paths, whole frames, three-slice bars, gradient bands within the clip box and regions made
// from pictures. Every expected pixel comes from the fixture tables here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_frame.h"
#include "draw_skin_bitmap.h"
#include "draw_slices.h"
#include "draw_transparent.h"
#include "gradient_fill.h"
#include "gradient_table.h"
#include "region_from_bitmap.h"

namespace skin {
namespace {

// Distinct from every colour the tables draw, so any pixel still holding it was left untouched.
const COLORREF kSentinel = RGB(1, 2, 3);  // what the target holds before a drawer runs
// The near keys each differ from the key by one step in a single channel, red for one and green
// for the other; they show how close to the key a colour may be and still be copied.
const COLORREF kKey = RGB(255, 0, 255), kNearKey = RGB(0xFE, 0, 0xFF), kGreenishKey = RGB(0xFF, 1, 0xFF);
const COLORREF A = RGB(200, 30, 30), B = RGB(30, 200, 30), C = RGB(30, 30, 200);

// Reads a 24-bit scan line, three bytes per pixel in blue, green, red order; the bitmap must
// already be 24-bit.
COLORREF At(tk::TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.ScanLine(y) + 3 * x;
    return RGB(p[2], p[1], p[0]);
}

// Writes in the same byte order At reads.
void Put(tk::TBitmap& bitmap, int x, int y, COLORREF colour) {
    uint8_t* p = bitmap.ScanLine(y) + 3 * x;
    p[0] = GetBValue(colour), p[1] = GetGValue(colour), p[2] = GetRValue(colour);
}

// A 24-bit picture from rows of colours, top row first.
void Paint(tk::TBitmap& bitmap, const std::vector<std::vector<COLORREF>>& rows) {
    // Width comes from the first row, so rows must be non-empty and all of the same length.
    bitmap.SetSize(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x) Put(bitmap, x, y, rows[y][x]);
}

// Filled with the sentinel so drawn and untouched pixels can be told apart.
void Target(tk::TBitmap& bitmap, int width, int height) {
    bitmap.SetSize(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) Put(bitmap, x, y, kSentinel);
}

// Checks only the first row.size() pixels of row y.
void ExpectRow(tk::TBitmap& bitmap, int y, const std::vector<COLORREF>& row) {
    for (size_t x = 0; x < row.size(); ++x)
        EXPECT_EQ(At(bitmap, static_cast<int>(x), y), row[x]) << "pixel (" << x << ", " << y << ")";
}

// A picture whose frames are cut by the margins into zones of one colour each. In a patterned
// centre every pixel has its own colour instead, so tiling shows.
struct ZonedPicture {
    int l, m, r, t, n, b;  // the widths of the three columns, the heights of the three rows
    // With the default two side-by-side frames, a 10 by 10 frame builds a 20 by 10 picture.
    int frames = 2;
    FrameLayout layout = FrameLayout::SideBySide;
    // When set, each centre pixel gets its own colour, so a stretch and a tile draw different
    // pixels.
    bool patternedCentre = false;
};

// Unique per column, row and frame: frame 2, column 1, row 0 give RGB(80, 20, 80).
COLORREF ZoneColour(int frame, int column, int row) {
    return RGB(20 + 60 * column, 20 + 60 * row, 40 * frame);
}
// The blue of 40 * frame + 5 never equals a zone colour's 40 * frame, so a centre cell is never
// mistaken for a zone; frame 1 at (2, 1) gives RGB(220, 210, 45).
COLORREF CentreCell(int frame, int x, int y) {
    return RGB(200 + 10 * x, 200 + 10 * y, 40 * frame + 5);
}

// With first 4 and second 2: 3 is zone 0, 5 is zone 1, 6 is zone 2.
int ZoneOf(int at, int first, int second) {
    return at < first ? 0 : at < first + second ? 1 : 2;
}

void Build(tk::TBitmap& bitmap, const ZonedPicture& z) {
    const int fw = z.l + z.m + z.r, fh = z.t + z.n + z.b;
    const bool stacked = z.layout == FrameLayout::Stacked;
    // Frames follow one another along x when side by side, along y when stacked.
    bitmap.SetSize(stacked ? fw : fw * z.frames, stacked ? fh * z.frames : fh);
    for (int f = 1; f <= z.frames; ++f) {
        for (int y = 0; y < fh; ++y) {
            for (int x = 0; x < fw; ++x) {
                const int column = ZoneOf(x, z.l, z.m), row = ZoneOf(y, z.t, z.n);
                const COLORREF colour = z.patternedCentre && column == 1 && row == 1 ? CentreCell(f, x - z.l, y - z.t)
                                                                                     : ZoneColour(f, column, row);
                // Frame f, counted from 1, starts fw * (f - 1) or fh * (f - 1) pixels in.
                Put(bitmap, stacked ? x : x + fw * (f - 1), stacked ? y + fh * (f - 1) : y, colour);
            }
        }
    }
}

// Target columns and rows named by the zone they show: '0', '1', '2', or for a patterned
// centre the letter of the centre's own column or row ('a' is its first).
COLORREF Expected(int frame, char column, char row) {
    // Digits sort below 'a', so one comparison tells a zone index from a centre letter.
    const bool columnInCentre = column >= 'a', rowInCentre = row >= 'a';
    if (columnInCentre && rowInCentre) return CentreCell(frame, column - 'a', row - 'a');
    // A letter in only one direction stands for that edge's middle zone: column 'b' with row '0'
    // gives ZoneColour(frame, 1, 0).
    return ZoneColour(frame, columnInCentre ? 1 : column - '0', rowInCentre ? 1 : row - '0');
}

TEST(DrawSkinBitmap, ComposesTheZonesOfTheChosenFrame) {
    // Margins 4, 2, 4 across and down make a 10 by 10 frame.
    const ZonedPicture plain{4, 2, 4, 4, 2, 4};
    ZonedPicture stacked = plain;
    stacked.layout = FrameLayout::Stacked;
    ZonedPicture single = plain;
    single.frames = 1;
    const ZonedPicture patterned{2, 3, 2, 2, 2, 2, 1, FrameLayout::SideBySide, true};
    struct Case {
        const char* name;
        ZonedPicture picture;
        int frameCount, index;
        bool tile;
        // With 20 columns in the first case, the 4-pixel edges are kept and the 2-pixel middle
        // stretches to 12; with 5 columns, 4 : 2 : 4 halves to 2 : 1 : 2.
        std::string columns, rows;  // one character per target pixel
        int drawnFrame;
    } cases[] = {
        {"larger than the margins", plain, 2, 1, false, "00001111111111112222", "000011112222", 1},
        {"frame 2 side by side", plain, 2, 2, false, "0000112222", "000011112222", 2},
        {"frame 2 stacked", stacked, 2, 2, false, "0000111112222", "0000112222", 2},
        // Margins wider than the target: the frame's full width is halved into it, 2:1.
        {"narrower than left + right", plain, 2, 1, false, "00122", "000011112222", 1},
        {"lower than top + bottom", plain, 2, 1, false, "00001111112222", "00122", 1},
        {"exactly left + right wide", plain, 2, 1, false, "00002222", "0000112222", 1},
        {"frame count 0 counts as 1", single, 0, 1, false, "000011112222", "0000112222", 1},
        {"an index past the count draws frame 1", plain, 2, 3, false, "0000112222", "0000112222", 1},
        // The second tile overhangs the centre by two columns and one row; the right and
        // bottom edges, drawn after the centre, cover that.
        {"tiled centre that does not divide the target", patterned, 1, 1, true, "00abca22", "00aba22", 1},
        {"tiled centre, one tile", patterned, 1, 1, true, "00abc22", "00ab22", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::TBitmap image;
        Build(image, c.picture);
        SkinPicture picture;
        picture.image = &image;
        picture.layout = c.picture.layout;
        picture.frameCount = c.frameCount;
        // Margins are given left, top, right, bottom.
        picture.margins = {c.picture.l, c.picture.t, c.picture.r, c.picture.b};
        picture.tileCentre = c.tile;

        const int width = static_cast<int>(c.columns.size()), height = static_cast<int>(c.rows.size());
        tk::TBitmap target;
        // Three spare columns and two spare rows each side of the drawing rectangle, so a
        // one-pixel sentinel ring around it can be checked.
        Target(target, width + 6, height + 4);
        DrawSkinPicture(target.Canvas().Handle(), RECT{3, 2, 3 + width, 2 + height}, picture, c.index);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                EXPECT_EQ(At(target, 3 + x, 2 + y), Expected(c.drawnFrame, c.columns[x], c.rows[y]))
                    << "pixel (" << x << ", " << y << ")";
        // Only the ring right next to the rectangle is checked, columns 2 and 3 + width and rows 1
        // and 2 + height.
        for (int y = 0; y < target.Height(); ++y) {  // nothing outside the rectangle
            EXPECT_EQ(At(target, 2, y), kSentinel);
            EXPECT_EQ(At(target, 3 + width, y), kSentinel);
        }
        for (int x = 0; x < target.Width(); ++x) {
            EXPECT_EQ(At(target, x, 1), kSentinel);
            EXPECT_EQ(At(target, x, 2 + height), kSentinel);
        }
    }
}

TEST(DrawSkinBitmap, EmptyPicturesAndRectanglesDrawNothing) {
    tk::TBitmap empty, target;
    Target(target, 4, 4);
    SkinPicture picture;
    // No image at all, then an empty image, then an inverted rectangle with left beyond right:
    // none may touch the target.
    DrawSkinPicture(target.Canvas().Handle(), RECT{0, 0, 4, 4}, picture, 1);
    picture.image = &empty;
    DrawSkinPicture(target.Canvas().Handle(), RECT{0, 0, 4, 4}, picture, 1);
    tk::TBitmap image;
    Paint(image, {{A}});
    picture.image = &image;
    DrawSkinPicture(target.Canvas().Handle(), RECT{3, 3, 1, 4}, picture, 1);
    for (int y = 0; y < 4; ++y) ExpectRow(target, y, {kSentinel, kSentinel, kSentinel, kSentinel});
    // A zero width yields an empty bitmap rather than a drawing.
    EXPECT_TRUE(DrawSkinBitmap(0, 5, picture, 1)->Empty());
}

class TransparentPaths : public testing::TestWithParam<TransparentPath> {
protected:
    // The setter returns the previous path, which TearDown restores so later tests run with
    // whatever path was in force.
    void SetUp() override { previous_ = SetTransparentPath(GetParam()); }
    void TearDown() override { SetTransparentPath(previous_); }

private:
    TransparentPath previous_ = TransparentPath::MaskBlt;
};

TEST_P(TransparentPaths, KeyPixelsKeepTheDestinationAndNearKeysAreCopied) {
    tk::TBitmap picture;
    // A 4 by 2 picture: key pixels in both rows, each near key once, and plain colours.
    Paint(picture, {{kKey, kNearKey, A, kKey}, {kGreenishKey, kKey, B, C}});
    const COLORREF S = kSentinel;
    using Rows = std::vector<std::vector<COLORREF>>;  // target rows 0 to 3, columns 0 to 7
    // The whole picture at (2, 1), without its key-coloured pixels.
    const Rows whole = {{S, S, S, S, S, S, S, S},
                        {S, S, S, kNearKey, A, S, S, S},
                        {S, S, kGreenishKey, S, B, C, S, S},
                        {S, S, S, S, S, S, S, S}};
    struct Case {
        const char* name;
        RECT rect;
        Rows rows;
    } cases[] = {
        {"the picture's size", {2, 1, 6, 3}, whole},
        {"larger: no more than the picture", {2, 1, 8, 4}, whole},
        {"smaller: its top-left part",
         {2, 1, 5, 2},
         {{S, S, S, S, S, S, S, S},
          {S, S, S, kNearKey, A, S, S, S},
          {S, S, S, S, S, S, S, S},
          {S, S, S, S, S, S, S, S}}},
        {"inverted", {5, 1, 2, 3}, Rows(4, std::vector<COLORREF>(8, S))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::TBitmap target;
        Target(target, 8, 4);
        // Stretching never happens: a larger rectangle draws the picture at its own size, a
        // smaller one clips it, an inverted one draws nothing.
        DrawTransparent(target.Canvas().Handle(), c.rect, picture, kKeyColour);
        for (int y = 0; y < 4; ++y) ExpectRow(target, y, c.rows[y]);
    }
}

TEST_P(TransparentPaths, TransparentPicturesComposeThenKeepTheDestinationUnderTheKey) {
    tk::TBitmap image;
    Paint(image, {{kKey, A}, {B, kKey}});
    SkinPicture picture;
    picture.image = &image;
    picture.transparent = true;
    tk::TBitmap target;
    Target(target, 4, 4);
    DrawSkinPicture(target.Canvas().Handle(), RECT{0, 0, 4, 4}, picture, 1);  // stretched twice
    // The 2 by 2 picture doubled to 4 by 4 makes each source pixel a 2 by 2 block; the key blocks
    // keep the sentinel.
    ExpectRow(target, 0, {kSentinel, kSentinel, A, A});
    ExpectRow(target, 3, {B, B, kSentinel, kSentinel});
}

INSTANTIATE_TEST_SUITE_P(BothPaths, TransparentPaths,
                         testing::Values(TransparentPath::MaskBlt, TransparentPath::InvertMask), [](const auto& info) {
                             return info.param == TransparentPath::MaskBlt ? "MaskBlt" : "InvertMask";
                         });

TEST(DrawFrame, StretchesOrCentresOneFrame) {
    // Frame 2 covers picture columns 2 and 3.
    tk::TBitmap picture;  // three 2 x 2 frames; the second has a key pixel at its top left
    Paint(picture, {{A, A, kKey, B, C, C}, {A, A, B, B, C, C}});
    const COLORREF S = kSentinel;

    tk::TBitmap target;
    Target(target, 6, 5);
    // The flag chooses a transparent copy: stretched to 4 by 4, the key pixel's 2 by 2 block keeps
    // the sentinel, whereas without the flag it is drawn in the key colour.
    DrawFrame(target.Canvas().Handle(), RECT{1, 1, 5, 5}, picture, true, 3, 2);
    ExpectRow(target, 1, {S, S, S, B, B, S});
    ExpectRow(target, 2, {S, S, S, B, B, S});
    ExpectRow(target, 4, {S, B, B, B, B, S});
    DrawFrame(target.Canvas().Handle(), RECT{1, 1, 5, 5}, picture, false, 3, 2);
    ExpectRow(target, 1, {S, kKey, kKey, B, B, S});

    Target(target, 9, 6);
    DrawFrameCentered(target.Canvas().Handle(), RECT{1, 1, 8, 6}, picture, false, 3, 3);  // at 1 + 5 div 2, 1 + 3 div 2
    ExpectRow(target, 1, {S, S, S, S, S, S, S, S, S});
    ExpectRow(target, 2, {S, S, S, C, C, S, S, S, S});
    ExpectRow(target, 3, {S, S, S, C, C, S, S, S, S});
    ExpectRow(target, 4, {S, S, S, S, S, S, S, S, S});
    DrawFrameCentered(target.Canvas().Handle(), RECT{1, 1, 8, 6}, picture, true, 3, 2);  // its key pixel keeps C
    ExpectRow(target, 2, {S, S, S, C, B, S, S, S, S});
    ExpectRow(target, 3, {S, S, S, B, B, S, S, S, S});
}

TEST(DrawThreeSlice, RepeatsTheMiddleBetweenTheCaps) {
    // Distinct colours for the one-pixel left cap P, the two-pixel middle Q1 Q2 and the two-pixel
    // right cap R1 R2.
    const COLORREF P = RGB(90, 0, 0), Q1 = RGB(0, 90, 0), Q2 = RGB(0, 0, 90), R1 = RGB(90, 90, 0), R2 = RGB(0, 90, 90);
    const COLORREF S = kSentinel;
    tk::TBitmap strip;  // two stacked frames one row high: all A, then the caps and the middle
    Paint(strip, {{A, A, A, A, A}, {P, Q1, Q2, R1, R2}});
    tk::TBitmap noMiddle;
    Paint(noMiddle, {{kKey, R1, R2}});
    struct Case {
        const char* name;
        tk::TBitmap* image;
        int frameCount, index;
        bool transparent;
        int width;
        std::vector<COLORREF> row;
    } cases[] = {
        {"middle fits three times", &strip, 2, 2, false, 9, {P, Q1, Q2, Q1, Q2, Q1, Q2, R1, R2}},
        {"last middle overhangs under the right cap", &strip, 2, 2, false, 8, {P, Q1, Q2, Q1, Q2, Q1, R1, R2}},
        {"no middle: the gap keeps the canvas", &noMiddle, 1, 1, false, 6, {kKey, S, S, S, R1, R2}},
        {"no middle, transparent", &noMiddle, 1, 1, true, 6, {S, S, S, S, R1, R2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SkinPicture picture;
        picture.image = c.image;
        picture.layout = FrameLayout::Stacked;
        picture.frameCount = c.frameCount;
        // Left cap 1, right cap 2; in the 5-pixel frame that leaves a 2-pixel middle, and in the
        // 3-pixel picture no middle at all.
        picture.margins = {1, 0, 2, 0};
        picture.transparent = c.transparent;
        tk::TBitmap target;
        Target(target, c.width, 3);
        // Width 9 leaves 6 columns for exactly three middles; width 8 leaves 5, and the right cap
        // covers the half of the third middle that overhangs.
        DrawThreeSlice(target.Canvas(), RECT{0, 0, c.width, 3}, picture, c.index);
        for (int y = 0; y < 3; ++y) ExpectRow(target, y, c.row);  // each part fills the full height
    }
}

TEST(DrawBar, StretchesTheMiddleOrTheWholeFrameWhenItIsWider) {
    const COLORREF P = RGB(90, 0, 0), Q = RGB(0, 90, 0), R = RGB(0, 0, 90);
    tk::TBitmap image;
    Paint(image, {{P, P, Q, Q, Q, Q, R, R}});
    SkinPicture picture;
    picture.image = &image;
    // 2-pixel caps around a 4-pixel middle in an 8-pixel frame.
    picture.margins = {2, 0, 2, 0};
    tk::TBitmap target;
    Target(target, 12, 2);
    DrawBar(target.Canvas().Handle(), RECT{0, 0, 12, 2}, picture, 1);
    // A 12-pixel target stretches the middle from 4 to 8 and keeps both caps; only row 1 is
    // checked.
    ExpectRow(target, 1, {P, P, Q, Q, Q, Q, Q, Q, Q, Q, R, R});
    Target(target, 6, 1);
    DrawBar(target.Canvas().Handle(), RECT{1, 0, 5, 1}, picture, 1);  // 8 columns halved into 4
    ExpectRow(target, 0, {kSentinel, P, Q, Q, R, kSentinel});
}

TEST(GradientFill, PaintsOnlyTheBandsInsideTheClipBoxWithTheirFullPaintColours) {
    // Cleared so tables cached by earlier tests cannot supply the colours.
    ClearGradientCache();
    // Black to red over ten steps: (4 + 255 i) div 9.
    const int reds[] = {0, 28, 57, 85, 113, 142, 170, 198, 227, 255};
    struct Case {
        const char* name;
        bool vertical;
        RECT clip;
        int first, last;  // the bands painted
    } cases[] = {
        {"whole", true, {0, 0, 10, 10}, 0, 9},
        {"lower half", true, {0, 5, 10, 10}, 5, 9},
        {"a band in the middle", true, {0, 3, 10, 7}, 3, 6},
        {"right half, horizontal", false, {5, 0, 10, 10}, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tk::TBitmap target;
        Target(target, 10, 10);
        HDC dc = target.Canvas().Handle();
        IntersectClipRect(dc, c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
        // 0x0000FF is pure red as a COLORREF; ten pixels in ten steps give one band per row or
        // column, so band i's colour is reds[i].
        GradientFill(dc, RECT{0, 0, 10, 10}, 0x000000, c.vertical, 0x0000FF);
        // The clip is lifted before reading, although reading goes through the bitmap's scan
        // lines.
        SelectClipRgn(dc, nullptr);
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                const int step = c.vertical ? y : x;
                const COLORREF expected = step >= c.first && step <= c.last ? RGB(reds[step], 0, 0) : kSentinel;
                EXPECT_EQ(At(target, x, y), expected) << "pixel (" << x << ", " << y << ")";
            }
        }
    }
}

std::vector<RECT> RectanglesOf(HRGN region) {
    // The first call only reports the buffer size, the second fills it.
    const DWORD size = GetRegionData(region, 0, nullptr);
    std::vector<uint8_t> data(size);
    GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data()));
    const auto* header = reinterpret_cast<const RGNDATAHEADER*>(data.data());
    // The rectangles start dwSize bytes into the buffer, right after the header.
    const auto* rects = reinterpret_cast<const RECT*>(data.data() + header->dwSize);
    return std::vector<RECT>(rects, rects + header->nCount);
}

TEST(RegionFromBitmap, HoldsOneRectanglePerRunOfNonKeyPixels) {
    tk::TBitmap picture;  // no two rows alike, so the region merges no rectangles
    // At both tolerances the red near key counts as drawn; the green near key joins the key only
    // at tolerance 1, which is why row 1's first run ends one column sooner there.
    Paint(picture, {{kKey, kNearKey, A, kKey, B, kKey},
                    {A, B, kGreenishKey, kKey, kKey, C},
                    {kKey, kKey, kKey, kKey, kKey, kKey}});
    struct Case {
        const char* name;
        int tolerance;
        std::vector<RECT> rects;  // offset by (10, 20)
    } cases[] = {
        {"tolerance 1", 1, {{11, 20, 13, 21}, {14, 20, 15, 21}, {10, 21, 12, 22}, {15, 21, 16, 22}}},
        {"tolerance 0", 0, {{11, 20, 13, 21}, {14, 20, 15, 21}, {10, 21, 13, 22}, {15, 21, 16, 22}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HRGN region = RegionFromBitmap(picture, 10, 20, c.tolerance, c.tolerance, c.tolerance, kKeyColour);
        const std::vector<RECT> rects = RectanglesOf(region);
        ASSERT_EQ(rects.size(), c.rects.size());
        for (size_t i = 0; i < rects.size(); ++i) EXPECT_TRUE(EqualRect(&rects[i], &c.rects[i])) << "rectangle " << i;
        DeleteObject(region);
    }
    EXPECT_EQ(picture.PixelFormat(), tk::TPixelFormat::pf24bit);  // the caller's picture is left as it was
}

TEST(RegionFromBitmap, ManyRunsAreJoinedAcrossBatchesAndAllKeyGivesAnEmptyRegion) {
    tk::TBitmap checker;  // 32 runs a row, 2240 in all
    checker.SetSize(64, 70);
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 64; ++x) Put(checker, x, y, (x + y) % 2 ? A : kKey);
    HRGN region = RegionFromBitmap(checker, 0, 0, 1, 1, 1, kKeyColour);
    int wrong = 0;
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < 64; ++x) wrong += (PtInRegion(region, x, y) != FALSE) != ((x + y) % 2 == 1);
    EXPECT_EQ(wrong, 0);
    DeleteObject(region);

    tk::TBitmap key;
    Paint(key, {{kKey, kKey}});
    region = RegionFromBitmap(key, 0, 0, 1, 1, 1, kKeyColour);
    RECT box;
    // A picture of key pixels only gives an empty region, not a failure.
    EXPECT_EQ(GetRgnBox(region, &box), NULLREGION);
    DeleteObject(region);
}

}  // namespace
}  // namespace skin
