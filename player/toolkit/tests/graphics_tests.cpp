// Fonts made from system fonts, the screen's menu font, the canvas's pen, brush and bitmap
// drawing, and image lists cut from a monochrome bitmap resource.
#include <gtest/gtest.h>

#include <string>

#include "bitmap.h"
#include "exceptions.h"
#include "image_list.h"
#include "screen.h"

namespace tk {
namespace {

LOGFONTW LogFontOf(HFONT font) {
    LOGFONTW described = {};
    // Reads back the description Windows keeps for the handle, so tests check what GDI really
    // created and not TFont's own fields.
    GetObjectW(font, sizeof described, &described);
    return described;
}

TEST(Font, TakesEveryAttributeOfALogFontOrAnExistingHandle) {
    LOGFONTW caption = {};
    caption.lfHeight = -13;
    caption.lfWeight = FW_BOLD;
    caption.lfItalic = TRUE;
    caption.lfCharSet = GB2312_CHARSET;
    caption.lfQuality = NONANTIALIASED_QUALITY;
    lstrcpynW(caption.lfFaceName, L"Tahoma", LF_FACESIZE);

    TFont font;
    font.SetLogFont(caption);
    EXPECT_EQ(font.Name(), L"Tahoma");
    EXPECT_EQ(font.Height(), -13);
    EXPECT_EQ(font.Style(), fsBold | fsItalic);
    EXPECT_EQ(font.Charset(), GB2312_CHARSET);
    LOGFONTW made = LogFontOf(font.Handle());
    EXPECT_EQ(made.lfHeight, -13);
    EXPECT_EQ(made.lfWeight, FW_BOLD);
    EXPECT_EQ(made.lfQuality, NONANTIALIASED_QUALITY);
    EXPECT_EQ(std::wstring(made.lfFaceName), L"Tahoma");

    // A handle made outside TFont tests SetHandle. Handle() is still valid after this handle is
    // deleted, so TFont builds its own handle from what it read.
    HFONT system = CreateFontIndirectW(&caption);
    TFont copy;
    copy.SetHandle(system);
    DeleteObject(system);  // the font keeps only the description
    EXPECT_EQ(copy.Style(), fsBold | fsItalic);
    // SetStyle replaces the whole style set. Bold and italic are dropped, so the weight falls back
    // to normal, while the face name survives.
    copy.SetStyle(fsUnderline);
    EXPECT_EQ(LogFontOf(copy.Handle()).lfWeight, FW_NORMAL);
    EXPECT_TRUE(LogFontOf(copy.Handle()).lfUnderline);
    EXPECT_EQ(std::wstring(LogFontOf(copy.Handle()).lfFaceName), L"Tahoma");
    // A null handle is rejected with EInvalidGraphic.
    EXPECT_THROW(copy.SetHandle(nullptr), EInvalidGraphic);
}

TEST(Font, ScreenMenuFontIsTheSystemMenuFont) {
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0));
    TFont& menu = Screen->MenuFont();
    EXPECT_EQ(menu.Name(), std::wstring(metrics.lfMenuFont.lfFaceName));
    EXPECT_EQ(menu.Height(), metrics.lfMenuFont.lfHeight);
    // MenuFont returns the same object on every call, which this address comparison checks.
    EXPECT_EQ(&Screen->MenuFont(), &menu);
}

class CanvasTest : public testing::Test {
protected:
    void SetUp() override {
        // Each test starts on an 8x8 bitmap filled with kBackground, so any pixel left untouched
        // reads back as that colour.
        target.SetSize(8, 8);
        canvas().Brush().SetColor(kBackground);
        canvas().FillRect(RECT{0, 0, 8, 8});
    }
    TCanvas& canvas() { return target.Canvas(); }
    COLORREF At(int x, int y) { return static_cast<COLORREF>(canvas().Pixel(x, y)); }

    static constexpr COLORREF kBackground = RGB(0, 0, 200);
    TBitmap target;
};

TEST_F(CanvasTest, ClearBrushDrawsOnlyTheOutlineAndLinesUseThePen) {
    canvas().Brush().SetStyle(TBrushStyle::bsClear);
    canvas().Pen().SetColor(RGB(255, 0, 0));
    // Rectangle(1,1,6,6) with a one-pixel pen outlines columns and rows 1 through 5. So (5,3) lies
    // on the right edge, and (3,3) keeps the background under a clear brush.
    canvas().Rectangle(1, 1, 6, 6);
    EXPECT_EQ(At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(At(5, 3), RGB(255, 0, 0));
    EXPECT_EQ(At(3, 3), kBackground);

    canvas().Brush().SetStyle(TBrushStyle::bsSolid);
    canvas().Brush().SetColor(RGB(0, 255, 0));
    canvas().Pen().SetStyle(TPenStyle::psClear);
    canvas().Rectangle(1, 1, 6, 6);  // a clear pen: only the inside, one pixel short at the right and bottom
    EXPECT_EQ(At(3, 3), RGB(0, 255, 0));

    canvas().Pen().SetStyle(TPenStyle::psSolid);
    canvas().Pen().SetColor(RGB(255, 255, 0));
    canvas().MoveTo(0, 7);
    // LineTo leaves out its end point, so the line from x=0 to x=8 paints x=0 through 7, the whole
    // bottom row.
    canvas().LineTo(8, 7);
    EXPECT_EQ(At(0, 7), RGB(255, 255, 0));
    EXPECT_EQ(At(7, 7), RGB(255, 255, 0));
    canvas().SetPixel(7, 0, RGB(1, 2, 3));
    EXPECT_EQ(At(7, 0), RGB(1, 2, 3));
}

TEST_F(CanvasTest, DrawLeavesTheTransparentColourUnpaintedAndCopyRectStretches) {
    TBitmap glyph;  // top row magenta, bottom row white
    glyph.SetSize(2, 2);
    glyph.Canvas().Brush().SetColor(RGB(255, 0, 255));
    glyph.Canvas().FillRect(RECT{0, 0, 2, 1});
    glyph.Canvas().Brush().SetColor(RGB(255, 255, 255));
    glyph.Canvas().FillRect(RECT{0, 1, 2, 2});

    canvas().Draw(0, 0, glyph);  // opaque
    EXPECT_EQ(At(0, 0), RGB(255, 0, 255));
    glyph.SetTransparent(true);
    glyph.SetTransparentColor(RGB(255, 0, 255));
    // With magenta as the transparent colour, only the white bottom row is copied: (4,0) keeps the
    // background and (5,1) turns white.
    canvas().Draw(4, 0, glyph);
    EXPECT_EQ(At(4, 0), kBackground);
    EXPECT_EQ(At(5, 1), RGB(255, 255, 255));

    // COLORONCOLOR makes the stretch repeat rows rather than blend them, so the doubled pixels
    // keep their exact colours.
    SetStretchBltMode(canvas().Handle(), COLORONCOLOR);
    canvas().CopyRect(RECT{0, 4, 4, 8}, glyph.Canvas(), RECT{0, 0, 2, 2});  // twice the size
    // Source row 0 lands on target rows 4 and 5, and row 1 on rows 6 and 7. So (3,5) is magenta
    // and (3,6) white; CopyRect does not skip the transparent colour.
    EXPECT_EQ(At(3, 5), RGB(255, 0, 255));
    EXPECT_EQ(At(3, 6), RGB(255, 255, 255));
}

TEST(ImageList, LoadFromResourceCutsTheStripAndMasksItsWhite) {
    TImageList images(nullptr);
    // The strip is cut into images 8 pixels wide, so four images mean a strip 32 pixels wide.
    // Pixels of clWhite form the mask.
    images.LoadFromResource(GetModuleHandleW(nullptr), L"TESTSTRIP", 8, clWhite);
    EXPECT_EQ(images.Count(), 4);
    EXPECT_EQ(images.Width(), 8);
    EXPECT_EQ(images.Height(), 8);
    ASSERT_NE(images.Handle(), nullptr);

    // Glyph g is black in its row g only; everything white shows the background.
    for (int glyph = 0; glyph < 4; ++glyph) {
        SCOPED_TRACE(glyph);
        TBitmap target;
        target.SetSize(8, 8);
        target.Canvas().Brush().SetColor(RGB(200, 0, 0));
        target.Canvas().FillRect(RECT{0, 0, 8, 8});
        // ILD_NORMAL draws through the mask, so the masked white lets the red fill show.
        ImageList_Draw(images.Handle(), glyph, target.Canvas().Handle(), 0, 0, ILD_NORMAL);
        for (int y = 0; y < 8; ++y)
            EXPECT_EQ(static_cast<COLORREF>(target.Canvas().Pixel(3, y)), y == glyph ? RGB(0, 0, 0) : RGB(200, 0, 0))
                << "row " << y;
    }

    // A resource that is missing throws and leaves the list empty, even after an earlier load
    // succeeded.
    EXPECT_THROW(images.LoadFromResource(GetModuleHandleW(nullptr), L"NOSUCHSTRIP", 8, clWhite), EInvalidGraphic);
    EXPECT_EQ(images.Count(), 0);
}

}  // namespace
}  // namespace tk
