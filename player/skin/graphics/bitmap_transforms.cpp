/*
 * In-place pixel transforms on toolkit bitmaps: graying, key-colour replacement, mirroring,
 * flipping and quarter turns. Each first converts the bitmap to 24 bits. Most edit the scan lines
 * directly as blue, green, red byte triples. The rotations instead read a 32-bit GDI copy of every
 * pixel, resize the bitmap to the swapped dimensions and write each new pixel from its source.
 */
#include "bitmap_transforms.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace skin {
namespace {

constexpr int kBytesPerPixel = 3;

// This is valid only after SetPixelFormat(pf24bit). The three bytes are in blue, green, red order.
uint8_t* Pixel(tk::TBitmap& bitmap, int x, int y) {
    return bitmap.ScanLine(y) + kBytesPerPixel * x;
}

template <class Change>
void ForEachPixel(tk::TBitmap& bitmap, Change change) {
    bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y) {
        uint8_t* line = bitmap.ScanLine(y);
        for (int x = 0; x < bitmap.Width(); ++x) change(line + kBytesPerPixel * x);
    }
}

// The pixels as a 32-bit bottom-up copy read back through GDI, one 0x00RRGGBB word per pixel.
std::vector<uint32_t> ReadAll(tk::TBitmap& bitmap) {
    const int width = bitmap.Width(), height = bitmap.Height();
    // The product is taken in size_t, so a large width times height does not overflow int.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A positive height asks GDI for bottom-up rows, so the buffer's first row is the picture's
    // last line.
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap.Handle(), 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return pixels;
}

struct Place {
    int row, column;
};

// Turns the picture a quarter: the new pixel (row r, column c) comes from the old pixel that
// sourceOf(r, c) names as (row, column).
template <class SourceOf>
void Rotate(tk::TBitmap& bitmap, SourceOf sourceOf) {
    bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
    // The old sizes are read before SetSize swaps them.
    const int width = bitmap.Width(), height = bitmap.Height();
    if (bitmap.Empty()) return;
    const std::vector<uint32_t> pixels = ReadAll(bitmap);
    bitmap.SetSize(height, width);
    for (int r = 0; r < width; ++r) {
        for (int c = 0; c < height; ++c) {
            // In RotateLeft with width 4 and height 2, the new pixel at row 0, column 1 comes from
            // old row 1, column 3.
            const auto [row, column] = sourceOf(r, c, width, height);
            // A row counted from the top becomes height - 1 - row in the bottom-up buffer.
            const uint32_t word = pixels[static_cast<size_t>(height - 1 - row) * width + column];  // bottom-up
            uint8_t* p = Pixel(bitmap, c, r);
            // The low byte of the 0x00RRGGBB word is blue, which goes into p[0].
            p[0] = static_cast<uint8_t>(word);
            p[1] = static_cast<uint8_t>(word >> 8);
            p[2] = static_cast<uint8_t>(word >> 16);
        }
    }
}

}  // namespace

void GrayBitmap(tk::TBitmap& bitmap) {
    // The sum is at most 765, so it fits in int before dividing by 3.
    ForEachPixel(bitmap, [](uint8_t* p) { p[0] = p[1] = p[2] = static_cast<uint8_t>((p[0] + p[1] + p[2]) / 3); });
}

void ReplaceKeyColour(tk::TBitmap& bitmap, tk::TColor colour) {
    const auto value = static_cast<uint32_t>(colour);
    // TColor keeps red in the low byte, but the pixel bytes start with blue, so the comparison and
    // assignment put red in p[2]. Only pixels whose blue and red bytes are 0xFF and whose green
    // byte is 0 are replaced.
    const uint8_t red = value & 0xFF, green = (value >> 8) & 0xFF, blue = (value >> 16) & 0xFF;
    ForEachPixel(bitmap, [&](uint8_t* p) {
        if (p[0] == 0xFF && p[1] == 0x00 && p[2] == 0xFF) p[0] = blue, p[1] = green, p[2] = red;
    });
}

void MirrorBitmap(tk::TBitmap& bitmap) {
    bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0, other = bitmap.Width() - 1; x < other; ++x, --other)
            std::swap_ranges(Pixel(bitmap, x, y), Pixel(bitmap, x, y) + kBytesPerPixel, Pixel(bitmap, other, y));
}

void FlipBitmap(tk::TBitmap& bitmap) {
    bitmap.SetPixelFormat(tk::TPixelFormat::pf24bit);
    const size_t rowBytes = static_cast<size_t>(kBytesPerPixel) * bitmap.Width();
    // Rows are swapped from both ends; rowBytes covers the pixels only, not any line padding.
    for (int y = 0, other = bitmap.Height() - 1; y < other; ++y, --other)
        std::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(y) + rowBytes, bitmap.ScanLine(other));
}

void RotateLeft(tk::TBitmap& bitmap) {
    Rotate(bitmap, [](int r, int c, int width, int) { return Place{c, width - 1 - r}; });
}

void RotateRight(tk::TBitmap& bitmap) {
    // With width 4 and height 2, the new pixel at row 0, column 0 comes from old row 1, column 0.
    Rotate(bitmap, [](int r, int c, int, int height) { return Place{height - 1 - c, r}; });
}

}  // namespace skin
