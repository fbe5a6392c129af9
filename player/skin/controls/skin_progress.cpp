#include "skin_progress.h"

#include <commctrl.h>

#include <memory>

#include "bitmap.h"
#include "bitmap_transforms.h"
#include "draw_skin_bitmap.h"
#include "draw_slices.h"
#include "skin_data.h"
#include "value_bar_rules.h"

namespace skin {

TK_CLASS_INFO(TSkinProgress, TSkinControl, {})

namespace {

// "Progress" of Style 0 holds the background and the filled look side by side.
constexpr int kFrameCount = 2;
constexpr int kBackgroundFrame = 1, kFilledFrame = 2;
// The chunks keep this much of the background's edge free.
constexpr int kChunkInset = 2;

}  // namespace

TSkinProgress::TSkinProgress(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinProgress::HasPicture() const {
    return SkinData != nullptr && SkinData->Progress != nullptr && !SkinData->Progress->Image.Empty();
}

bool TSkinProgress::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT: {
            if (!HasPicture()) return true;
            // The bar is painted inside the control's own edge (the system gives every progress bar
            // a static edge): the whole picture shows, caps included, within that frame.
            PAINTSTRUCT ps{};
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            const bool began = dc == nullptr;
            if (began) dc = BeginPaint(Handle, &ps);
            RECT client{};
            if (dc != nullptr && GetClientRect(Handle, &client)) PaintSkin(dc, client);
            if (began) EndPaint(Handle, &ps);
            message.Result = 0;
            return false;
        }
        case WM_ERASEBKGND:
            message.Result = 1;
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

void TSkinProgress::PaintSkin(HDC dc, const RECT& rect) {
    if (!HasPicture() || Handle == nullptr) return;
    const bool vertical = (WindowLongOf(Handle, GWL_STYLE) & PBS_VERTICAL) != 0;
    const int outerWidth = rect.right - rect.left, outerHeight = rect.bottom - rect.top;
    if (outerWidth <= 0 || outerHeight <= 0) return;
    // Painted lying down: a vertical bar's height runs along the work bitmap's width.
    const int width = vertical ? outerHeight : outerWidth;
    const int height = vertical ? outerWidth : outerHeight;

    tk::TBitmap work;
    work.SetPixelFormat(tk::TPixelFormat::pf24bit);
    work.SetSize(width, height);
    if (work.Empty()) return;
    HDC w = work.Canvas().Handle();
    FillColor(w, RECT{0, 0, width, height}, SkinData->Colours.ButtonFace);

    const int position = static_cast<int>(SendMessageW(Handle, PBM_GETPOS, 0, 0));
    const int upper = static_cast<int>(SendMessageW(Handle, PBM_GETRANGE, FALSE, 0));
    const int filled = ProgressFillLength(width, position, upper);
    if (SkinData->Progress->Style == 1) {
        PaintChunks(w, width, height, filled, rect.top);
    } else {
        PaintFrames(w, width, height, filled);
    }
    if (vertical) RotateLeft(work);
    BitBlt(dc, rect.left, rect.top, outerWidth, outerHeight, work.Canvas().Handle(), 0, 0, SRCCOPY);
}

void TSkinProgress::PaintFrames(HDC work, int width, int height, int filled) {
    SkinPicture picture = SkinData->Progress->Picture();
    picture.frameCount = kFrameCount;
    picture.transparent = true;
    DrawSkinPicture(work, RECT{0, 0, width, height}, picture, kBackgroundFrame);
    if (filled > 0) DrawSkinPicture(work, RECT{0, 0, filled, height}, picture, kFilledFrame);
}

void TSkinProgress::PaintChunks(HDC work, int width, int height, int filled, int top) {
    SkinPicture background = SkinData->Progress->Picture();
    background.frameCount = 1;
    background.tileCentre = false;
    background.transparent = true;
    DrawSkinPicture(work, RECT{0, 0, width, height}, background, 1);
    // Without a chunk picture the bar still shows its background (the paint was taken over).
    if (filled <= 0 || SkinData->ProgressChunk == nullptr || SkinData->ProgressChunk->Image.Empty()) return;

    TDataSkinObject& chunk = *SkinData->ProgressChunk;
    const int chunkWidth = chunk.Image.Width(), chunkHeight = chunk.Image.Height();
    if (chunk.Tile == 1) {
        // Whole chunk pictures side by side, the strip cut at the filled width.
        tk::TBitmap strip;
        strip.SetPixelFormat(tk::TPixelFormat::pf24bit);
        strip.SetSize(filled, chunkHeight);
        if (strip.Empty()) return;
        HDC s = strip.Canvas().Handle();
        HDC source = chunk.Image.Canvas().Handle();
        const int copies = ChunkCopies(filled, chunkWidth);
        for (int i = 0; i < copies; ++i) BitBlt(s, i * chunkWidth, 0, chunkWidth, chunkHeight, source, 0, 0, SRCCOPY);
        const int y = top + CentredStart(0, height, chunkHeight);
        BitBlt(work, chunk.LeftWidth + kChunkInset, y, filled, chunkHeight, s, 0, 0, SRCCOPY);
        return;
    }
    SkinPicture bar = chunk.Picture();
    bar.frameCount = 1;
    const int barHeight = height - 2 * kChunkInset;
    if (barHeight <= 0) return;
    tk::TBitmap part;
    part.SetPixelFormat(tk::TPixelFormat::pf24bit);
    part.SetSize(filled, barHeight);
    if (part.Empty()) return;
    DrawBar(part.Canvas().Handle(), RECT{0, 0, filled, barHeight}, bar, 1);
    BitBlt(work, kChunkInset, kChunkInset, filled, barHeight, part.Canvas().Handle(), 0, 0, SRCCOPY);
}

}  // namespace skin
