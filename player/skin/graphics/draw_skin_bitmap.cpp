/*
 * Composes nine-slice skin pictures into a bitmap of any requested size. The edges are copied with
 * stretching, and the centre is stretched or tiled. The result is drawn onto a DC either opaquely
 * or with the key colour left out.
 */
#include "draw_skin_bitmap.h"

#include "draw_transparent.h"

namespace skin {

std::unique_ptr<tk::TBitmap> DrawSkinBitmap(int width, int height, const SkinPicture& picture, int index) {
    auto result = std::make_unique<tk::TBitmap>();
    // A size below 1 still returns a bitmap object, just an empty one.
    if (width < 1 || height < 1) return result;
    result->SetSize(width, height);
    // An empty picture leaves the bitmap sized but undrawn.
    if (picture.Empty()) return result;
    tk::TCanvas& canvas = result->Canvas();
    // COLORONCOLOR drops stretched rows and columns instead of blending them, which keeps the key
    // colour exact.
    SetStretchBltMode(canvas.Handle(), COLORONCOLOR);
    for (const SlicePiece& piece : NineSlicePieces(width, height, picture.margins, picture.Frame(index))) {
        // Only the centre piece can tile; edges and corners are always stretched by CopyRect.
        if (piece.kind == SliceKind::Centre && picture.tileCentre) {
            TileBitmap(canvas, ToRect(piece.dest), *picture.image, ToRect(piece.source));
        } else {
            canvas.CopyRect(ToRect(piece.dest), picture.image->Canvas(), ToRect(piece.source));
        }
    }
    return result;
}

void DrawSkinPicture(HDC dc, const RECT& rect, const SkinPicture& picture, int index) {
    if (picture.Empty() || rect.right <= rect.left || rect.bottom <= rect.top) return;
    std::unique_ptr<tk::TBitmap> composed =
        DrawSkinBitmap(rect.right - rect.left, rect.bottom - rect.top, picture, index);
    if (picture.transparent) {
        DrawTransparent(dc, rect, *composed, kKeyColour);
    } else {
        BitBlt(dc, rect.left, rect.top, composed->Width(), composed->Height(), composed->Canvas().Handle(), 0, 0,
               SRCCOPY);
    }
}

void TileBitmap(tk::TCanvas& canvas, const RECT& dest, tk::TBitmap& picture, const RECT& source) {
    const int width = source.right - source.left, height = source.bottom - source.top;
    if (width <= 0 || height <= 0 || picture.Empty()) return;
    tk::TBitmap tile;
    tile.SetSize(width, height);
    // The source piece is copied into its own bitmap, so every tile blit reads from origin 0, 0.
    BitBlt(tile.Canvas().Handle(), 0, 0, width, height, picture.Canvas().Handle(), source.left, source.top, SRCCOPY);
    HDC target = canvas.Handle(), from = tile.Canvas().Handle();
    // The last tile in each direction can extend past dest's right or bottom edge.
    for (int x = dest.left; x < dest.right; x += width)
        for (int y = dest.top; y < dest.bottom; y += height) BitBlt(target, x, y, width, height, from, 0, 0, SRCCOPY);
}

}  // namespace skin
