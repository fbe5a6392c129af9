/*
 * Lays pictures out down one sheet, each enlarged in an outlined tile with a drawn number to its
 * left and orange lines at its frame boundaries. It also builds a text index of the same entries.
 * MakeContactSheet sizes the sheet in one pass over the entries and draws in a second pass, so
 * both passes must use the same tile geometry.
 */
#include "contact_sheet.h"

#include <algorithm>

namespace skinart {
namespace {

constexpr int kScale = 3;
constexpr int kGap = 10;
// Room for the tile number: each digit takes 8 pixels, so three digits take 22.
constexpr int kLabelWidth = 28;
constexpr uint32_t kBackground = Rgb(96, 100, 108);
constexpr uint32_t kFrameMark = Rgb(255, 150, 0);  // frame boundaries; no skin colour is this
constexpr uint32_t kTileEdge = Rgb(20, 20, 24);
constexpr uint32_t kLabel = Rgb(255, 255, 255);

// 3 x 5 digits for the tile numbers.
constexpr const char* kDigits[10][5] = {{"###", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", "###"},
                                        {"###", "..#", "###", "#..", "###"}, {"###", "..#", "###", "..#", "###"},
                                        {"#.#", "#.#", "###", "..#", "..#"}, {"###", "#..", "###", "..#", "###"},
                                        {"###", "#..", "###", "#.#", "###"}, {"###", "..#", ".#.", ".#.", ".#."},
                                        {"###", "#.#", "###", "#.#", "###"}, {"###", "#.#", "###", "..#", "###"}};

// Each mask cell becomes a 2 x 2 block, so a digit is 6 x 10 pixels, followed by a 2-pixel gap.
void Number(Picture& p, int x, int y, int n) {
    const std::string text = std::to_string(n);
    for (char c : text) {
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col)
                if (kDigits[c - '0'][row][col] == '#') Fill(p, {x + 2 * col, y + 2 * row, 2, 2}, kLabel);
        x += 8;
    }
}

}  // namespace

ContactSheet MakeContactSheet(const std::vector<SheetEntry>& entries) {
    int width = 0, height = kGap;
    for (const SheetEntry& e : entries) {
        // Label, enlarged picture, 2 outline pixels and a gap on each side: a 20-wide picture
        // needs 28 + 60 + 2 + 20 = 110.
        width = std::max(width, kLabelWidth + e.picture.width * kScale + 2 + 2 * kGap);
        height += e.picture.height * kScale + 2 + kGap;
    }
    ContactSheet sheet{Picture(width, height, kBackground), ""};
    int y = kGap, n = 1;
    for (const SheetEntry& e : entries) {
        const int x = kGap + kLabelWidth;
        const Rect tile{x, y, e.picture.width * kScale + 2, e.picture.height * kScale + 2};
        Outline(sheet.picture, tile, kTileEdge);
        for (int py = 0; py < e.picture.height; ++py)
            for (int px = 0; px < e.picture.width; ++px)
                Fill(sheet.picture, {x + 1 + px * kScale, y + 1 + py * kScale, kScale, kScale}, e.picture.at(px, py));
        // A frame count below 1 counts as 1, which draws no marks.
        const int frames = std::max(1, e.frames);
        for (int f = 1; f < frames; ++f) {
            // The source position f * size / frames is divided before scaling, so a mark lands on
            // a whole source pixel; height 40 with 2 frames marks source row 20, 60 pixels down.
            // Each mark reaches 4 pixels past the tile on both sides.
            if (e.stacked)
                Fill(sheet.picture, {x - 4, y + 1 + f * e.picture.height / frames * kScale, tile.w + 8, 1}, kFrameMark);
            else Fill(sheet.picture, {x + 1 + f * e.picture.width / frames * kScale, y - 4, 1, tile.h + 8}, kFrameMark);
        }
        Number(sheet.picture, kGap, y + 1, n);
        sheet.index += std::to_string(n) + "  " + e.name + "  " + std::to_string(e.picture.width) + "x" +
                       std::to_string(e.picture.height) + "  " + std::to_string(frames) + " frame" +
                       (frames == 1 ? "" : "s") + (e.stacked ? " stacked" : "") + "  at y " + std::to_string(y) + "\n";
        y += tile.h + kGap;
        ++n;
    }
    // The heading is prepended only after the loop has built the entry lines.
    sheet.index = "Contact sheet: every picture " + std::to_string(kScale) +
                  " times enlarged; orange lines mark frame boundaries, magenta is the transparent key.\n" +
                  sheet.index;
    return sheet;
}

}  // namespace skinart
