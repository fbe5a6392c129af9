// Bitmaps: the BMP loader's checks of untrusted files, good files of every depth and row
// order, conversion between pixel formats, copies, transparency, resources, and the DIB
// section shared by ScanLine, the canvas and GetDIBits.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "bitmap.h"
#include "exceptions.h"
#include "gui_test_environment.h"

namespace tk {
namespace {
using testing_support::TempFile;
using Rows = std::vector<std::vector<COLORREF>>;  // top row first

// Appends the bytes of value in host order, which is the little-endian order BMP fields use on the
// Windows hosts these tests need.
template <class T>
void Put(std::vector<uint8_t>& out, T value) {
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    out.insert(out.end(), p, p + sizeof value);
}

// Overwrites a field already written, at its byte offset; the rejection cases use it to damage one
// header field.
template <class T>
void Poke(std::vector<uint8_t>& bytes, size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A BMP file as a painting program writes one. `pixels` are palette indices for 1, 4 and
// 8 bpp and COLORREFs for 24 and 32 bpp, top row first.
struct BmpSpec {
    // Bits per pixel; BuildBmp writes pixels for 1, 4, 8, 24 and 32.
    int bits = 24;
    std::vector<std::vector<uint32_t>> pixels;
    std::vector<COLORREF> palette;  // stored in full; biClrUsed says how many entries there are
    // Writes a negative height and stores the rows top first.
    bool topDown = false;
    // 40 is the plain info header. A larger size leaves the extra fields zero.
    uint32_t headerSize = 40;
};

std::vector<uint8_t> BuildBmp(const BmpSpec& spec) {
    const int width = static_cast<int>(spec.pixels[0].size()), height = static_cast<int>(spec.pixels.size());
    // Each row is rounded up to whole 32-bit words. Three pixels at 24 bits are 72 bits, and (72 +
    // 31) / 32 = 3 words gives 12 bytes.
    const size_t stride = (static_cast<size_t>(width) * spec.bits + 31) / 32 * 4;
    // Pixels follow the 14-byte file header, the info header and 4 bytes per palette entry, which
    // is 54 for the 24-bit sample.
    const uint32_t offBits = 14 + spec.headerSize + static_cast<uint32_t>(spec.palette.size()) * 4;
    std::vector<uint8_t> out;
    // The signature 'B' 'M' written as one little-endian word.
    Put<uint16_t>(out, 0x4D42);
    Put<uint32_t>(out, offBits + static_cast<uint32_t>(stride * height));
    Put<uint32_t>(out, 0);
    Put<uint32_t>(out, offBits);
    Put<uint32_t>(out, spec.headerSize);
    Put<int32_t>(out, width);
    Put<int32_t>(out, spec.topDown ? -height : height);
    Put<uint16_t>(out, 1);
    Put<uint16_t>(out, static_cast<uint16_t>(spec.bits));
    Put<uint32_t>(out, BI_RGB);
    Put<uint32_t>(out, static_cast<uint32_t>(stride * height));
    Put<int32_t>(out, 2835);
    Put<int32_t>(out, 2835);
    // biClrUsed is the palette length, so a short palette is declared short rather than implied
    // full.
    Put<uint32_t>(out, static_cast<uint32_t>(spec.palette.size()));
    Put<uint32_t>(out, 0);
    // Pads the info header with zeros up to headerSize, which is what a 108-byte header needs.
    out.resize(14 + spec.headerSize, 0);
    // Palette entries are stored as blue, green, red and a zero byte.
    for (COLORREF c : spec.palette) out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    for (int i = 0; i < height; ++i) {
        // A bottom-up file stores the last picture row first.
        const auto& row = spec.pixels[spec.topDown ? i : height - 1 - i];
        std::vector<uint8_t> bytes(stride, 0);
        for (int x = 0; x < width; ++x) {
            const uint32_t v = row[x];
            switch (spec.bits) {
                case 1:
                    // One bit per pixel, with the leftmost pixel in the highest bit.
                    bytes[x / 8] |= static_cast<uint8_t>((v & 1) << (7 - x % 8));
                    break;
                case 4:
                    // Two pixels per byte, with even columns in the high nibble.
                    bytes[x / 2] |= static_cast<uint8_t>((v & 0xF) << (x % 2 ? 0 : 4));
                    break;
                case 8:
                    bytes[x] = static_cast<uint8_t>(v);
                    break;
                default: {
                    // 24 and 32 bits store blue, green, red; the fourth byte of a 32-bit pixel
                    // stays zero.
                    uint8_t* p = bytes.data() + x * (spec.bits / 8);
                    p[0] = GetBValue(v), p[1] = GetGValue(v), p[2] = GetRValue(v);
                }
            }
        }
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    return out;
}

// Top: red, green, blue. Bottom: white, black, a mixed colour. Three pixels make the 24-bit
// rows 9 bytes long, so every row carries 3 bytes of padding.
const COLORREF kMixed = RGB(0x12, 0x34, 0x56);
const Rows kSample = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)}, {RGB(255, 255, 255), RGB(0, 0, 0), kMixed}};

BmpSpec Sample24(bool topDown = false) {
    BmpSpec spec;
    for (const auto& row : kSample) spec.pixels.emplace_back(row.begin(), row.end());
    spec.topDown = topDown;
    return spec;
}

// Loading through a bounded stream means the loader sees exactly these bytes and nothing after
// them.
void Load(TBitmap& bitmap, const std::vector<uint8_t>& bytes) {
    TBoundedStream stream(bytes.data(), bytes.size());
    bitmap.LoadFromStream(stream);
}

// Bytes in a 24-bit ScanLine row run blue, green, red.
COLORREF Pixel24(TBitmap& bitmap, int x, int y) {
    const uint8_t* p = bitmap.ScanLine(y) + x * 3;
    return RGB(p[2], p[1], p[0]);
}

// What GDI reads from the DIB section, whatever its format.
void ExpectPixels(TBitmap& bitmap, const Rows& rows) {
    // ASSERT_EQ returns from the helper, so a wrong size stops it before it indexes past the
    // expected rows.
    ASSERT_EQ(bitmap.Height(), static_cast<int>(rows.size()));
    ASSERT_EQ(bitmap.Width(), static_cast<int>(rows[0].size()));
    for (int y = 0; y < bitmap.Height(); ++y)
        for (int x = 0; x < bitmap.Width(); ++x)
            EXPECT_EQ(static_cast<COLORREF>(bitmap.Canvas().Pixel(x, y)), rows[y][x])
                << "pixel (" << x << ", " << y << ")";
}

// Offsets of the fields that the rejection cases change.
constexpr size_t kOffBits = 10, kHeaderSize = 14, kWidth = 18, kHeight = 22, kBitCount = 28, kCompression = 30,
                 kColoursUsed = 46;

// One way to damage a good file, and the text its error must contain.
struct Rejection {
    const char* name;
    std::function<void(std::vector<uint8_t>&)> damage;
    const wchar_t* reason;  // part of the message, so each case fails for its own reason
};

TEST(BitmapLoader, RejectsDamagedFilesAndKeepsThePictureItHad) {
    // The undamaged sample is 78 bytes: a 14-byte file header, a 40-byte info header, and two
    // 12-byte rows starting at offset 54. Each case breaks one rule against these numbers. An
    // offset of 20 falls inside the headers. A height of 3 needs 36 pixel bytes where 24 are
    // stored. An 8-bit depth with biClrUsed 0 implies a 256-entry, 1024-byte palette. A width of
    // INT32_MAX at 24 bits makes a row size beyond 32 bits.
    const std::vector<Rejection> cases = {
        {"no file header", [](auto& b) { b.resize(13); }, L"file header"},
        {"empty stream", [](auto& b) { b.clear(); }, L"file header"},
        {"not a BMP", [](auto& b) { b[0] = 'X'; }, L"not a BMP"},
        {"core header", [](auto& b) { Poke<uint32_t>(b, kHeaderSize, 12); }, L"header size"},
        {"info header beyond the data", [](auto& b) { Poke<uint32_t>(b, kHeaderSize, 200); }, L"header size"},
        {"info header cut short", [](auto& b) { b.resize(30); }, L"header"},
        {"pixels start past the end", [](auto& b) { Poke<uint32_t>(b, kOffBits, static_cast<uint32_t>(b.size())); },
         L"pixel offset"},
        {"pixels start inside the headers", [](auto& b) { Poke<uint32_t>(b, kOffBits, 20); }, L"pixel offset"},
        {"pixels start before the file", [](auto& b) { Poke<uint32_t>(b, kOffBits, 4); }, L"pixel offset"},
        {"zero width", [](auto& b) { Poke<int32_t>(b, kWidth, 0); }, L"width"},
        {"negative width", [](auto& b) { Poke<int32_t>(b, kWidth, -3); }, L"width"},
        {"zero height", [](auto& b) { Poke<int32_t>(b, kHeight, 0); }, L"height"},
        {"height above 16384", [](auto& b) { Poke<int32_t>(b, kHeight, 16385); }, L"height"},
        {"top-down height above 16384", [](auto& b) { Poke<int32_t>(b, kHeight, -16385); }, L"height"},
        {"most negative height", [](auto& b) { Poke<int32_t>(b, kHeight, INT32_MIN); }, L"height"},
        {"16 bpp", [](auto& b) { Poke<uint16_t>(b, kBitCount, 16); }, L"bit count"},
        {"0 bpp", [](auto& b) { Poke<uint16_t>(b, kBitCount, 0); }, L"bit count"},
        {"RLE8",
         [](auto& b) {
             // RLE8 is defined for 8 bits, so the depth is set to match and only the compression
             // is left to reject.
             Poke<uint16_t>(b, kBitCount, 8);
             Poke<uint32_t>(b, kCompression, BI_RLE8);
         },
         L"compression"},
        {"RLE4",
         [](auto& b) {
             // Likewise RLE4 is paired with 4 bits.
             Poke<uint16_t>(b, kBitCount, 4);
             Poke<uint32_t>(b, kCompression, BI_RLE4);
         },
         L"compression"},
        {"bit fields", [](auto& b) { Poke<uint32_t>(b, kCompression, BI_BITFIELDS); }, L"compression"},
        {"implied 256-entry palette past the end", [](auto& b) { Poke<uint16_t>(b, kBitCount, 8); },
         L"palette outside"},
        {"more colours than the bit count allows",
         [](auto& b) {
             // A 4-bit picture indexes only 16 colours, so 17 palette entries are too many.
             Poke<uint16_t>(b, kBitCount, 4);
             Poke<uint32_t>(b, kColoursUsed, 17);
         },
         L"palette size"},
        {"one row more than stored", [](auto& b) { Poke<int32_t>(b, kHeight, 3); }, L"beyond"},
        {"last byte missing", [](auto& b) { b.pop_back(); }, L"beyond"},
        {"stride overflowing 32 bits", [](auto& b) { Poke<int32_t>(b, kWidth, INT32_MAX); }, L"beyond"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bitmap first holds the good sample, so the checks after the catch show that a
        // rejected load keeps width 3 and the bottom-right pixel.
        TBitmap bitmap;
        Load(bitmap, BuildBmp(Sample24()));
        std::vector<uint8_t> bytes = BuildBmp(Sample24());
        c.damage(bytes);
        try {
            Load(bitmap, bytes);
            ADD_FAILURE() << "loaded";
        } catch (const EInvalidGraphic& e) {
            EXPECT_NE(e.Message().find(c.reason), std::wstring::npos) << e.what();
        }
        EXPECT_EQ(bitmap.Width(), 3);
        EXPECT_EQ(Pixel24(bitmap, 2, 1), kMixed);
    }
}

TEST(BitmapLoader, LoadsEveryDepthInEitherRowOrderKeepingTheDepth) {
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), black = 0, olive = RGB(128, 128, 0);
    const COLORREF pink = RGB(250, 10, 200);
    struct Case {
        const char* name;
        int bits;
        TPixelFormat format;
        std::vector<COLORREF> palette;
        std::vector<std::vector<uint32_t>> pixels;
        Rows expected;
    } cases[] = {
        // Nine pixels wide, so the 1- and 4-bit rows cross a byte and end inside one.
        {"1 bpp",
         1,
         TPixelFormat::pf1bit,
         {white, red},
         {{0, 1, 1, 0, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 0, 0, 1, 0}},
         {{white, red, red, white, white, white, white, white, red},
          {red, white, white, white, white, white, white, red, white}}},
        {"4 bpp, three entries",
         4,
         TPixelFormat::pf4bit,
         {black, olive, pink},
         {{0, 1, 2, 1, 0, 2, 2, 1, 2}, {2, 2, 1, 0, 0, 0, 1, 1, 0}},
         {{black, olive, pink, olive, black, pink, pink, olive, pink},
          {pink, pink, olive, black, black, black, olive, olive, black}}},
        {"8 bpp", 8, TPixelFormat::pf8bit, {red, pink}, {{1, 0}, {0, 1}}, {{pink, red}, {red, pink}}},
        {"32 bpp", 32, TPixelFormat::pf32bit, {}, {{red, kMixed}, {pink, olive}}, {{red, kMixed}, {pink, olive}}},
        {"24 bpp",
         24,
         TPixelFormat::pf24bit,
         {},
         {{red, kMixed, white}, {pink, olive, black}},
         {{red, kMixed, white}, {pink, olive, black}}},
    };
    for (const Case& c : cases) {
        // Each depth is stored both bottom-up and top-down and must give the same picture.
        for (bool topDown : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (topDown ? ", top-down" : ", bottom-up"));
            BmpSpec spec;
            spec.bits = c.bits;
            // The palette holds only its used entries and biClrUsed gives their count, so a 3- or
            // 2-entry palette is valid here. The implied 256-entry case above shows such a file
            // would otherwise be rejected.
            spec.palette = c.palette;
            spec.pixels = c.pixels;
            spec.topDown = topDown;
            TBitmap bitmap;
            Load(bitmap, BuildBmp(spec));
            // Loading keeps the file's depth instead of converting it.
            EXPECT_EQ(bitmap.PixelFormat(), c.format);
            ExpectPixels(bitmap, c.expected);

            bitmap.SetPixelFormat(TPixelFormat::pf24bit);  // the form every pixel routine works on
            for (int y = 0; y < bitmap.Height(); ++y)
                for (int x = 0; x < bitmap.Width(); ++x)
                    EXPECT_EQ(Pixel24(bitmap, x, y), c.expected[y][x]) << "24-bit pixel (" << x << ", " << y << ")";
        }
    }
}

TEST(BitmapLoader, TakesALargerInfoHeaderAndPadsRowsToFourBytes) {
    BmpSpec spec = Sample24();
    spec.headerSize = 108;
    TBitmap bitmap;
    Load(bitmap, BuildBmp(spec));
    ExpectPixels(bitmap, kSample);
    // Nine bytes of pixels are padded to 12 in memory, as in the file.
    EXPECT_EQ(bitmap.RowBytes(), 12);
    // ScanLine counts rows from the top whatever the file order, so row 1 is the bottom row:
    // white, black and the mixed colour, with the third pixel starting at byte 6.
    const uint8_t* bottom = bitmap.ScanLine(1);
    EXPECT_EQ(bottom[6], 0x56);  // blue first
    EXPECT_EQ(bottom[8], 0x12);
}

TEST(BitmapLoader, LoadsFilesAndReportsMissingOnes) {
    std::wstring path = TempFile(L"toolkit_bitmap_test.bmp");
    std::vector<uint8_t> bytes = BuildBmp(Sample24());
    std::ofstream(path.c_str(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    TBitmap bitmap;
    bitmap.LoadFromFile(path);
    ExpectPixels(bitmap, kSample);
    DeleteFileW(path.c_str());
    // Once the file is deleted, loading it again must raise EFOpenError.
    EXPECT_THROW(bitmap.LoadFromFile(path), EFOpenError);
}

TEST(BitmapLoader, LoadsBitmapResourcesWithoutAFileHeader) {
    TBitmap bitmap;
    // A resource holds the bitmap without the 14-byte file header. GetModuleHandleW(nullptr) is
    // the test program itself, whose TESTGLYPH is a 2 by 2 one-bit picture.
    bitmap.LoadFromResourceName(GetModuleHandleW(nullptr), L"TESTGLYPH");
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf1bit);
    ExpectPixels(bitmap, {{RGB(255, 255, 255), RGB(255, 0, 0)}, {RGB(255, 0, 0), RGB(255, 255, 255)}});
    EXPECT_EQ(bitmap.TransparentColor(), static_cast<TColor>(RGB(255, 0, 0)));  // the bottom-left pixel
    // A missing resource throws EInvalidGraphic and keeps the glyph loaded before it.
    EXPECT_THROW(bitmap.LoadFromResourceName(GetModuleHandleW(nullptr), L"NOSUCHGLYPH"), EInvalidGraphic);
    EXPECT_EQ(bitmap.Width(), 2);
}

TEST(Bitmap, StartsEmptyIn24BitAndScanLineRejectsRowsOutsideThePicture) {
    // A new bitmap has no pixels and no handle, and ScanLine rejects every row. After SetSize(2,
    // 3), rows 0 to 2 are valid.
    TBitmap bitmap;
    EXPECT_TRUE(bitmap.Empty());
    EXPECT_EQ(bitmap.PixelFormat(), TPixelFormat::pf24bit);
    EXPECT_EQ(bitmap.Handle(), nullptr);
    EXPECT_THROW(bitmap.ScanLine(0), EInvalidGraphic);
    bitmap.SetSize(2, 3);
    EXPECT_FALSE(bitmap.Empty());
    EXPECT_NO_THROW(bitmap.ScanLine(2));
    EXPECT_THROW(bitmap.ScanLine(3), EInvalidGraphic);
    EXPECT_THROW(bitmap.ScanLine(-1), EInvalidGraphic);
}

TEST(Bitmap, ResizingKeepsTheOverlapInEveryFormat) {
    const COLORREF W = RGB(255, 255, 255), B = RGB(0, 0, 0);
    // The 3 by 2 picture is converted to each format. Then SetSize(2, 3) drops a column and adds a
    // row; the kept pixels stay and new ones are black.
    for (TPixelFormat format : {TPixelFormat::pf1bit, TPixelFormat::pf4bit, TPixelFormat::pf8bit, TPixelFormat::pf24bit,
                                TPixelFormat::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        BmpSpec spec;
        spec.pixels = {{W, B, W}, {B, W, W}};
        TBitmap bitmap;
        Load(bitmap, BuildBmp(spec));
        bitmap.SetPixelFormat(format);
        bitmap.SetSize(2, 3);
        ExpectPixels(bitmap, {{W, B}, {B, W}, {B, B}});
        // Widening adds black columns to every row, including the added one.
        bitmap.SetWidth(4);
        ExpectPixels(bitmap, {{W, B, B, B}, {B, W, B, B}, {B, B, B, B}});
    }
}

TEST(Bitmap, ConversionsKeepColoursTheTargetCanHoldAndTakeTheNearestOtherwise) {
    const COLORREF red = RGB(255, 0, 0), white = RGB(255, 255, 255), black = 0;
    // Each target must keep the colours it can hold and approximate the rest. At 4 bits, grey 128
    // is kept while (250, 5, 5) becomes red; at 1 bit, light goes white and dark goes black.
    struct Case {
        TPixelFormat format;
        Rows source, expected;
    } cases[] = {
        {TPixelFormat::pf32bit, kSample, kSample},
        {TPixelFormat::pf8bit, {{red, white, RGB(0, 51, 102)}}, {{red, white, RGB(0, 51, 102)}}},  // on the colour cube
        {TPixelFormat::pf4bit, {{red, RGB(128, 128, 128), RGB(250, 5, 5)}}, {{red, RGB(128, 128, 128), red}}},
        {TPixelFormat::pf1bit, {{RGB(250, 250, 240), RGB(20, 40, 10)}}, {{white, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        BmpSpec spec;
        for (const auto& row : c.source) spec.pixels.emplace_back(row.begin(), row.end());
        TBitmap bitmap;
        Load(bitmap, BuildBmp(spec));
        bitmap.SetPixelFormat(c.format);
        EXPECT_EQ(bitmap.PixelFormat(), c.format);
        ExpectPixels(bitmap, c.expected);
        // Converting back to 24 bits must give the same colours, since the reduced format already
        // holds them.
        bitmap.SetPixelFormat(TPixelFormat::pf24bit);
        ExpectPixels(bitmap, c.expected);
    }
    TBitmap bitmap;
    Load(bitmap, BuildBmp(Sample24()));
    bitmap.SetPixelFormat(TPixelFormat::pf32bit);
    // At 32 bits three pixels take 12 bytes with no padding.
    EXPECT_EQ(bitmap.RowBytes(), 12);
    EXPECT_EQ(bitmap.ScanLine(1)[8], 0x56);  // the third pixel starts at byte 8: B, G, R, unused
}

TEST(Bitmap, CanvasDrawingShowsUpInScanLineAndSurvivesAResize) {
    TBitmap bitmap;
    bitmap.SetSize(4, 3);
    // This DC is used again after the resize below.
    HDC dc = bitmap.Canvas().Handle();
    bitmap.Canvas().Brush().SetColor(RGB(10, 20, 30));
    // FillRect leaves out the right and bottom edges, so {1, 0, 3, 2} fills columns 1 and 2 of
    // rows 0 and 1. (0, 0) and (1, 2) stay black, the colour of new pixels.
    bitmap.Canvas().FillRect(RECT{1, 0, 3, 2});
    EXPECT_EQ(Pixel24(bitmap, 1, 0), RGB(10, 20, 30));
    EXPECT_EQ(Pixel24(bitmap, 2, 1), RGB(10, 20, 30));
    EXPECT_EQ(Pixel24(bitmap, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(Pixel24(bitmap, 1, 2), RGB(0, 0, 0));
    bitmap.SetSize(5, 3);  // a DC taken before draws on the resized pixels
    HBRUSH brush = CreateSolidBrush(RGB(40, 50, 60));
    RECT corner{4, 2, 5, 3};
    // Plain Windows drawing on the old DC reaches the new fifth column, and the check after it
    // shows the earlier fill survived the resize.
    FillRect(dc, &corner, brush);
    DeleteObject(brush);
    EXPECT_EQ(Pixel24(bitmap, 4, 2), RGB(40, 50, 60));
    EXPECT_EQ(Pixel24(bitmap, 1, 0), RGB(10, 20, 30));
}

TEST(Bitmap, HandleIsUsableByGetDIBitsAfterCanvasDrawing) {
    TBitmap bitmap;
    bitmap.SetSize(3, 2);
    bitmap.Canvas().Brush().SetColor(RGB(200, 100, 50));
    bitmap.Canvas().FillRect(RECT{0, 0, 3, 2});
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = 3;
    // A negative height asks GetDIBits for rows top first, so pixels[5] is the last pixel of the
    // bottom row.
    info.bmiHeader.biHeight = -2;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    uint32_t pixels[6] = {};
    HBITMAP handle = bitmap.Handle();
    HDC memory = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(memory, handle);  // only possible when no other DC holds it
    EXPECT_NE(previous, nullptr);
    SelectObject(memory, previous);
    DeleteDC(memory);
    HDC screen = GetDC(nullptr);
    // Both rows must be copied.
    int rows = GetDIBits(screen, handle, 0, 2, pixels, &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(rows, 2);
    EXPECT_EQ(pixels[5] & 0xFFFFFF, 0xC86432u);  // 0x00RRGGBB
    // The canvas selects the bitmap again, so drawing goes on after Handle().
    bitmap.Canvas().Brush().SetColor(RGB(1, 2, 3));
    bitmap.Canvas().FillRect(RECT{0, 0, 1, 1});
    EXPECT_EQ(Pixel24(bitmap, 0, 0), RGB(1, 2, 3));
}

TEST(Bitmap, TransparentColorIsTheBottomLeftPixelUnlessSet) {
    TBitmap bitmap;
    Load(bitmap, BuildBmp(Sample24()));
    // A loaded bitmap is not transparent until set, and in automatic mode its colour is the
    // bottom-left pixel, white in the sample.
    EXPECT_FALSE(bitmap.Transparent());
    EXPECT_EQ(bitmap.TransparentMode(), TTransparentMode::tmAuto);
    EXPECT_EQ(bitmap.TransparentColor(), clWhite);
    // Setting a colour switches to fixed mode.
    bitmap.SetTransparentColor(clOlive);
    EXPECT_EQ(bitmap.TransparentMode(), TTransparentMode::tmFixed);
    EXPECT_EQ(bitmap.TransparentColor(), clOlive);
    // Back in automatic mode the colour comes from the current pixels, so changing the blue byte
    // of the bottom-left pixel changes it.
    bitmap.SetTransparentMode(TTransparentMode::tmAuto);
    bitmap.ScanLine(1)[0] = 0x40;  // blue byte of the bottom-left pixel
    EXPECT_EQ(bitmap.TransparentColor(), static_cast<TColor>(RGB(255, 255, 0x40)));
}

TEST(Bitmap, AssignCopiesPixelsFormatAndTransparency) {
    TBitmap source;
    Load(source, BuildBmp(Sample24()));
    source.SetPixelFormat(TPixelFormat::pf32bit);
    source.SetTransparent(true);
    source.SetTransparentColor(clOlive);
    TBitmap copy;
    copy.Canvas().Handle();  // a copy whose canvas DC exists already takes the new pixels too
    copy.Assign(&source);
    source.ScanLine(0)[0] = 0x77;  // the copy has its own pixels
    EXPECT_EQ(copy.PixelFormat(), TPixelFormat::pf32bit);
    EXPECT_TRUE(copy.Transparent());
    EXPECT_EQ(copy.TransparentColor(), clOlive);
    ExpectPixels(copy, kSample);
    // Assigning nullptr empties the bitmap, while assigning a font raises EConvertError.
    copy.Assign(nullptr);
    EXPECT_TRUE(copy.Empty());
    TFont font;
    EXPECT_THROW(copy.Assign(&font), EConvertError);
}

}  // namespace
}  // namespace tk
