/*
 * Implements fonts, pens, brushes and canvas drawing over GDI. Each tool keeps a description and
 * builds its GDI handle lazily in Handle(). A change in the description drops that handle, so the
 * next draw makes a fresh one. Canvas operations fetch the DC through the virtual Handle() and
 * select the tool handles they need only for the length of the call, through the Selected guard.
 * Colours pass through ColorToRGB, which resolves system colours.
 */
#include "graphics.h"

#include "bitmap.h"
#include "exceptions.h"
#include "property_setter.h"
#include "published_properties.h"

namespace tk {

TK_CLASS_INFO(TFont, TPersistent, {
    PublishString<Self>(c, L"Name", &Self::Name, &Self::SetName);
    PublishInteger<Self>(c, L"Height", &Self::Height, &Self::SetHeight);
    PublishInteger<Self>(c, L"Color", &Self::Color, &Self::SetColor);
})
TK_CLASS_INFO(TPen, TPersistent)
TK_CLASS_INFO(TBrush, TPersistent)
TK_CLASS_INFO(TCanvas, TPersistent)

namespace {
// Selects a GDI object for the length of one drawing call.
class Selected {
public:
    // Keeps what SelectObject returned so the destructor can reselect it. Copying is deleted, so
    // the old object is restored exactly once.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), old_(SelectObject(dc, object)) {}
    ~Selected() { SelectObject(dc_, old_); }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

private:
    HDC dc_;
    HGDIOBJ old_;
};

// Nulling the handle makes the next Handle() build a new object. A second call on the same handle
// deletes nothing.
void DeleteHandle(auto& handle) {
    if (handle != nullptr) DeleteObject(handle);
    handle = nullptr;
}
}  // namespace

COLORREF ColorToRGB(TColor color) {
    // A non-system colour keeps only its low 24 bits, so 0x02123456 becomes 0x00123456.
    if (IsSystemColor(color)) return GetSysColor(SystemColorIndex(color));
    return static_cast<uint32_t>(color) & 0x00FFFFFFu;
}

TFont::TFont() : log_{} {
    // A negative height asks the font mapper to match the character height rather than the cell
    // height.
    log_.lfHeight = -11;
    log_.lfWeight = FW_NORMAL;
    log_.lfCharSet = DEFAULT_CHARSET;  // lets the font mapper pick a CJK face for Chinese text
    log_.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(log_.lfFaceName, L"MS Sans Serif", LF_FACESIZE);
}

TFont::~TFont() {
    DeleteHandle(handle_);
}

// A source that is not a font goes to TPersistent::Assign. A font source's description and colour
// are copied, and the cached handle is dropped.
void TFont::Assign(TPersistent* source) {
    auto* other = DynamicCast<TFont>(source);
    if (other == nullptr) return TPersistent::Assign(source);
    log_ = other->log_;
    color_ = other->color_;
    Changed();
}

void TFont::SetName(const std::wstring& name) {
    // lstrcpynW cuts a longer name to LF_FACESIZE - 1 characters plus the terminator. Changed runs
    // even when the name is the same.
    lstrcpynW(log_.lfFaceName, name.c_str(), LF_FACESIZE);
    Changed();
}

void TFont::SetHeight(int height) {
    SetProperty(log_.lfHeight, height, this, &TFont::Changed);
}

unsigned TFont::Style() const {
    // Bold means a weight of at least FW_BOLD. SetStyle writes back only FW_NORMAL or FW_BOLD, so
    // a semibold font (600) read and written again becomes normal.
    return (log_.lfWeight >= FW_BOLD ? fsBold : 0u) | (log_.lfItalic ? fsItalic : 0u) |
           (log_.lfUnderline ? fsUnderline : 0u) | (log_.lfStrikeOut ? fsStrikeOut : 0u);
}

void TFont::SetStyle(unsigned style) {
    log_.lfWeight = (style & fsBold) ? FW_BOLD : FW_NORMAL;
    log_.lfItalic = (style & fsItalic) ? TRUE : FALSE;
    log_.lfUnderline = (style & fsUnderline) ? TRUE : FALSE;
    log_.lfStrikeOut = (style & fsStrikeOut) ? TRUE : FALSE;
    Changed();
}

void TFont::SetCharset(BYTE charset) {
    SetProperty(log_.lfCharSet, charset, this, &TFont::Changed);
}

void TFont::SetLogFont(const LOGFONTW& font) {
    SetProperty(log_, font, this, &TFont::Changed);
}

// Only the description is taken, and Handle() later makes a font of its own from it. A null
// handle, or one GetObjectW cannot describe, throws EInvalidGraphic.
void TFont::SetHandle(HFONT font) {
    LOGFONTW described = {};
    if (font == nullptr || GetObjectW(font, sizeof described, &described) == 0)
        throw EInvalidGraphic(L"Not a font handle");
    SetLogFont(described);
}

// The colour is not part of the HFONT. It is applied with SetTextColor at draw time, so SetColor
// needs no Changed.
void TFont::Changed() {
    DeleteHandle(handle_);
}

HFONT TFont::Handle() {
    // If CreateFontIndirectW fails, handle_ stays null and the next call tries again.
    if (handle_ == nullptr) handle_ = CreateFontIndirectW(&log_);
    return handle_;
}

void TPen::Assign(TPersistent* source) {
    auto* other = DynamicCast<TPen>(source);
    if (other == nullptr) return TPersistent::Assign(source);
    width_ = other->width_;
    AssignTool(*other);
}

void TPen::SetWidth(int width) {
    SetProperty(width_, width, this, &TPen::Changed);
}

HPEN TPen::Handle() {
    // The stock null pen is returned directly and never stored in handle_, so Changed never
    // deletes a stock object.
    if (Style() == TPenStyle::psClear) return static_cast<HPEN>(GetStockObject(NULL_PEN));
    // The pen is always solid, with width_ and the resolved colour.
    if (handle_ == nullptr) handle_ = CreatePen(PS_SOLID, width_, ColorToRGB(Color()));
    return handle_;
}

void TBrush::Assign(TPersistent* source) {
    auto* other = DynamicCast<TBrush>(source);
    if (other == nullptr) return TPersistent::Assign(source);
    AssignTool(*other);
}

HBRUSH TBrush::Handle() {
    // Same as the pen: bsClear gives the stock NULL_BRUSH, which is not cached.
    if (Style() == TBrushStyle::bsClear) return static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    if (handle_ == nullptr) handle_ = CreateSolidBrush(ColorToRGB(Color()));
    return handle_;
}

// FillRect and FrameRect take the brush as an argument, so nothing has to be selected into the DC.
void TCanvas::FillRect(const RECT& rect) {
    ::FillRect(Handle(), &rect, brush_.Handle());
}

void TCanvas::FrameRect(const RECT& rect) {
    ::FrameRect(Handle(), &rect, brush_.Handle());
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    HDC dc = Handle();
    Selected pen(dc, pen_.Handle()), brush(dc, brush_.Handle());
    ::Rectangle(dc, left, top, right, bottom);
}

void TCanvas::RoundRect(int left, int top, int right, int bottom, int cornerWidth, int cornerHeight) {
    HDC dc = Handle();
    Selected pen(dc, pen_.Handle()), brush(dc, brush_.Handle());
    ::RoundRect(dc, left, top, right, bottom, cornerWidth, cornerHeight);
}

void TCanvas::MoveTo(int x, int y) {
    MoveToEx(Handle(), x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    HDC dc = Handle();
    Selected pen(dc, pen_.Handle());
    ::LineTo(dc, x, y);
}

// Each pass draws one ring, top and left in the light colour and bottom and right in the dark one,
// then shrinks rect by 1. The caller's rect ends up inside the frame: width 2 on {0,0,10,10}
// leaves {2,2,8,8}. Pens are created and deleted on every pass.
void TCanvas::Frame3D(RECT& rect, TColor topLeft, TColor bottomRight, int width) {
    HDC dc = Handle();
    for (int i = 0; i < width; ++i) {
        HPEN light = CreatePen(PS_SOLID, 1, ColorToRGB(topLeft));
        HPEN dark = CreatePen(PS_SOLID, 1, ColorToRGB(bottomRight));
        HGDIOBJ old = SelectObject(dc, light);
        MoveToEx(dc, rect.left, rect.bottom - 1, nullptr);
        ::LineTo(dc, rect.left, rect.top);
        ::LineTo(dc, rect.right - 1, rect.top);
        // LineTo leaves out its end point, so the top-right corner pixel is drawn dark. The bottom
        // line runs to left - 1 so that the bottom-left pixel is drawn too.
        SelectObject(dc, dark);
        ::LineTo(dc, rect.right - 1, rect.bottom - 1);
        ::LineTo(dc, rect.left - 1, rect.bottom - 1);
        SelectObject(dc, old);
        DeleteObject(light);
        DeleteObject(dark);
        InflateRect(&rect, -1, -1);
    }
}

void TCanvas::Polygon(const POINT* points, int count) {
    HDC dc = Handle();
    Selected pen(dc, pen_.Handle()), brush(dc, brush_.Handle());
    ::Polygon(dc, points, count);
}

TColor TCanvas::Pixel(int x, int y) {
    // GetPixel's COLORREF is cast as it is. A point outside the clip region gives CLR_INVALID.
    return static_cast<TColor>(GetPixel(Handle(), x, y));
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    ::SetPixel(Handle(), x, y, ColorToRGB(color));
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
    StretchBlt(Handle(), dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.Handle(),
               sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left, sourceRect.bottom - sourceRect.top,
               SRCCOPY);
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    // Drawing at the bitmap's own size makes StretchDraw a 1:1 copy.
    StretchDraw(RECT{x, y, x + bitmap.Width(), y + bitmap.Height()}, bitmap);
}

void TCanvas::StretchDraw(const RECT& rect, TBitmap& bitmap) {
    // An empty bitmap draws nothing.
    if (bitmap.Empty()) return;
    HDC dc = Handle();
    HDC source = bitmap.Canvas().Handle();
    int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // The whole bitmap is always the source. Pixels of the resolved TransparentColor are skipped.
    if (bitmap.Transparent()) {
        TransparentBlt(dc, rect.left, rect.top, width, height, source, 0, 0, bitmap.Width(), bitmap.Height(),
                       ColorToRGB(bitmap.TransparentColor()));
    } else {
        StretchBlt(dc, rect.left, rect.top, width, height, source, 0, 0, bitmap.Width(), bitmap.Height(), SRCCOPY);
    }
}

void TCanvas::TextOut(int x, int y, const std::wstring& text) {
    HDC dc = Handle();
    Selected font(dc, font_.Handle());
    // The text colour comes from the font at the moment of drawing, and the cell background is not
    // filled.
    SetTextColor(dc, ColorToRGB(font_.Color()));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, x, y, text.c_str(), static_cast<int>(text.size()));
}

void TCanvas::DrawText(const std::wstring& text, RECT& rect, UINT format) {
    HDC dc = Handle();
    Selected font(dc, font_.Handle());
    SetTextColor(dc, ColorToRGB(font_.Color()));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
}

// The font is selected for the measurement, so sizes match what TextOut and DrawText draw with the
// same font.
SIZE TCanvas::TextExtent(const std::wstring& text) {
    SIZE size = {};
    HDC dc = Handle();
    Selected font(dc, font_.Handle());
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

}  // namespace tk
