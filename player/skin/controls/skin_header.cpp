/*
 * Paints a header control from the skin's header strip when the skin has one, and tracks which
 * item the mouse is over. BeforeDefault takes WM_PAINT and WM_ERASEBKGND only while HasPicture
 * holds. PaintSkin then draws every item through PaintItem onto an off-screen bitmap, fills the
 * room past the last item, and copies the result out in one BitBlt. PaintSkin also records each
 * item's rectangle in ItemRects, which the mouse handling in AfterDefault tests to choose HotItem,
 * so hot tracking follows the layout of the last paint.
 */
#include "skin_header.h"

#include <windowsx.h>

#include <algorithm>
#include <memory>
#include <string>

#include "button_drawing.h"
#include "draw_skin_bitmap.h"
#include "optional_user32.h"
#include "paint_helpers.h"
#include "skin_data.h"

namespace skin {

TK_CLASS_INFO(TSkinHeader, TSkinControl, {})

namespace {

// Longest item text read, without its terminator.
constexpr int kItemTextLength = 200;

// DrawImageAndText's alignment of a header item's format.
int AlignmentOf(int format) {
    // Returns 2 for right, 1 for centre and 0 otherwise; a format with neither flag is left
    // aligned.
    if ((format & HDF_RIGHT) == HDF_RIGHT) return 2;
    if ((format & HDF_CENTER) == HDF_CENTER) return 1;
    return 0;
}

}  // namespace

TSkinHeader::TSkinHeader(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinHeader::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    // Reset on every attach, so an item that was hot for an earlier window or skin is not drawn
    // hot before the mouse moves.
    HotItem = -1;
}

void TSkinHeader::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    TSkinControl::AttachWindow(window, data, form, canvas);
    HotItem = -1;
}

bool TSkinHeader::HasPicture() const {
    return SkinData != nullptr && SkinData->Headerbar != nullptr && !SkinData->Headerbar->Image.Empty();
}

bool TSkinHeader::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT:
            // Without a header picture the header paints itself: taking the paint and drawing nothing
            // would leave it without its column titles.
            if (!HasPicture()) return TSkinControl::BeforeDefault(message);
            PaintByWmPaint(*this, message);
            return false;
        case WM_ERASEBKGND:
            if (!HasPicture()) return true;
            // Claims the erase as done, so the background is not cleared under a header that
            // PaintSkin covers in full.
            message.Result = 1;
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

void TSkinHeader::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_MOUSEMOVE: {
            const POINT point{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
            for (size_t i = 0; i < ItemRects.size(); ++i) {
                // Skips items the point lies outside and the item already hot, so only a change of
                // item causes a repaint.
                if (!PtInRect(&ItemRects[i], point) || static_cast<int>(i) == HotItem) continue;
                HotItem = static_cast<int>(i);
                RepaintControl();
            }
            // Requests the leave notice that the WM_MOUSELEAVE case below relies on to clear
            // HotItem.
            TrackMouseLeave(Handle);
            return;
        }
        case WM_MOUSELEAVE:
            HotItem = -1;
            RepaintControl();
            return;
        default:
            TSkinControl::AfterDefault(message);
    }
}

void TSkinHeader::PaintSkin(HDC dc, const RECT& rect) {
    if (!HasPicture()) return;
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    // Items are drawn into this work bitmap first and copied to dc once at the end.
    tk::TBitmap work;
    work.SetSize(width, height);
    HDC workDc = work.Canvas().Handle();
    const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle, WM_GETFONT, 0, 0));
    const HGDIOBJ oldFont = font != nullptr ? SelectObject(workDc, font) : nullptr;
    SetBkMode(workDc, TRANSPARENT);
    Enabled = true;

    const auto images = reinterpret_cast<HIMAGELIST>(SendMessageW(Handle, HDM_GETIMAGELIST, 0, 0));
    const int count = std::max(0, static_cast<int>(SendMessageW(Handle, HDM_GETITEMCOUNT, 0, 0)));
    // Sized to the item count before the loop, so an item whose rectangle cannot be read keeps an
    // empty rectangle, which PtInRect never hits.
    ItemRects.assign(count, RECT{});
    int lastRight = 0;
    for (int i = 0; i < count; ++i) {
        RECT item{};
        if (!SendMessageW(Handle, HDM_GETITEMRECT, i, reinterpret_cast<LPARAM>(&item))) continue;
        PaintItem(workDc, font, i, item, images);
        // Trimmed by 3 pixels on each side: an item from 0 to 100 counts as hot only between 3 and
        // 97.
        ItemRects[i] = RECT{item.left + 3, item.top, item.right - 3, item.bottom};
        lastRight = std::max<int>(lastRight, item.right);
    }

    // The room right of the last item: the normal item frame.
    if (lastRight < width) {
        const SkinPicture picture = SkinData->Headerbar->Picture();
        // Frame 1 at the leftover width; e.g. a 300-wide header whose last item ends at 240 gets a
        // 60-wide filler drawn at x 240.
        std::unique_ptr<tk::TBitmap> rest = DrawSkinBitmap(width - lastRight, height, picture, 1);
        if (rest != nullptr && !rest->Empty())
            BitBlt(workDc, lastRight, 0, width - lastRight, height, rest->Canvas().Handle(), 0, 0, SRCCOPY);
    }

    BitBlt(dc, rect.left, rect.top, width, height, workDc, 0, 0, SRCCOPY);
    if (oldFont != nullptr) SelectObject(workDc, oldFont);
}

void TSkinHeader::PaintItem(HDC work, HFONT font, int index, const RECT& rect, HIMAGELIST images) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0) return;
    wchar_t text[kItemTextLength + 1] = {};
    HDITEMW item{};
    item.mask = HDI_TEXT | HDI_FORMAT | HDI_IMAGE;
    item.pszText = text;
    item.cchTextMax = kItemTextLength + 1;
    // When the item cannot be read, the text is emptied, so the item shows only its background.
    if (!SendMessageW(Handle, HDM_GETITEMW, index, reinterpret_cast<LPARAM>(&item))) text[0] = L'\0';

    const SkinPicture picture = SkinData->Headerbar->Picture();
    // Frame 2 for the hot item, frame 1 for every other item.
    std::unique_ptr<tk::TBitmap> face = DrawSkinBitmap(width, height, picture, index == HotItem ? 2 : 1);
    if (face == nullptr || face->Empty()) return;
    HDC faceDc = face->Canvas().Handle();
    // An item without text shows its background only, whatever image it names.
    if (text[0] != L'\0') {
        const HGDIOBJ oldFont = font != nullptr ? SelectObject(faceDc, font) : nullptr;
        // The item's image index is used only when the format has HDF_IMAGE or HDF_OWNERDRAW;
        // otherwise -1 is passed.
        const int image = (item.fmt & (HDF_IMAGE | HDF_OWNERDRAW)) != 0 ? item.iImage : -1;
        DrawImageAndText(*this, faceDc, RECT{0, 0, width, height}, AlignmentOf(item.fmt), text, image, images);
        if (oldFont != nullptr) SelectObject(faceDc, oldFont);
    }
    BitBlt(work, rect.left, rect.top, width, height, faceDc, 0, 0, SRCCOPY);
}

}  // namespace skin
