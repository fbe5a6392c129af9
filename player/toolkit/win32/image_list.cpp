/*
 * Loads a bitmap strip into a comctl32 image list held in handle_, and draws one image either
 * normally or as an embossed disabled outline built from its mask. LoadFromResource drops any old
 * list first. Draw, Count and the destructor all treat a null handle as an empty list.
 */
#include "image_list.h"

#include "exceptions.h"

namespace tk {

TK_CLASS_INFO(TCustomImageList, TComponent)
TK_CLASS_INFO(TImageList, TCustomImageList)

TCustomImageList::~TCustomImageList() {
    Clear();
}

int TCustomImageList::Count() const {
    return handle_ != nullptr ? ImageList_GetImageCount(handle_) : 0;
}

void TCustomImageList::LoadFromResource(HINSTANCE instance, const wchar_t* name, int width, TColor maskColour) {
    // Dropping the old list first means that any throw below leaves the list empty.
    Clear();
    if (width <= 0) throw EInvalidGraphic(L"Image width must be positive");
    TBitmap strip;
    strip.LoadFromResourceName(instance, name);
    strip.SetPixelFormat(TPixelFormat::pf24bit);
    // Images are whole slices of the strip: a strip 100 pixels wide cut at width 16 gives 6
    // images, and the last 4 columns are dropped.
    int count = strip.Width() / width;
    HIMAGELIST list = ImageList_Create(width, strip.Height(), ILC_COLOR24 | ILC_MASK, count, 0);
    if (list == nullptr) throw EOutOfResources(L"Out of system resources creating an image list");
    // Adding masked turns the strip's mask-coloured pixels black; the strip is ours to spoil.
    if (ImageList_AddMasked(list, strip.Handle(), ColorToRGB(maskColour)) < 0) {
        ImageList_Destroy(list);
        throw EInvalidGraphic(L"Image list refused the bitmap");
    }
    // The size fields change only after both calls have succeeded, so a failed load keeps the old
    // width_ and height_.
    handle_ = list;
    width_ = width;
    height_ = strip.Height();
}

namespace {

// Paints colour through a monochrome mask: where the mask is black (the image's pixels) the
// brush goes on, white leaves the destination alone. PSDPxax: P ^ (S & (D ^ P)).
constexpr DWORD kPaintThroughMask = 0x00B8074A;

void PaintMask(HDC target, int x, int y, int width, int height, HDC mask, TColor colour) {
    HBRUSH brush = CreateSolidBrush(ColorToRGB(colour));
    HGDIOBJ oldBrush = SelectObject(target, brush);
    // In a blit from a monochrome source, black source bits take the text colour and white bits
    // the background colour. Setting these to black and white makes the raster operation see the
    // mask exactly as it is.
    const COLORREF oldText = SetTextColor(target, RGB(0, 0, 0));
    const COLORREF oldBack = SetBkColor(target, RGB(255, 255, 255));
    BitBlt(target, x, y, width, height, mask, 0, 0, kPaintThroughMask);
    SetBkColor(target, oldBack);
    SetTextColor(target, oldText);
    SelectObject(target, oldBrush);
    DeleteObject(brush);
}

}  // namespace

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) const {
    if (handle_ == nullptr || canvas == nullptr || index < 0 || index >= Count()) return;
    HDC target = canvas->Handle();
    if (enabled) {
        ImageList_Draw(handle_, index, target, x, y, ILD_NORMAL);
        return;
    }
    HDC mask = CreateCompatibleDC(target);
    HBITMAP maskBitmap = CreateBitmap(width_, height_, 1, 1, nullptr);
    HGDIOBJ oldBitmap = SelectObject(mask, maskBitmap);
    // Starting from white and drawing with ILD_MASK leaves black only where the image is opaque,
    // which is the shape PaintMask fills.
    PatBlt(mask, 0, 0, width_, height_, WHITENESS);
    ImageList_Draw(handle_, index, mask, 0, 0, ILD_MASK);
    PaintMask(target, x + 1, y + 1, width_, height_, mask, clBtnHighlight);
    PaintMask(target, x, y, width_, height_, mask, clBtnShadow);
    SelectObject(mask, oldBitmap);
    DeleteObject(maskBitmap);
    DeleteDC(mask);
}

void TCustomImageList::Clear() {
    if (handle_ != nullptr) ImageList_Destroy(handle_);
    handle_ = nullptr;
}

}  // namespace tk
