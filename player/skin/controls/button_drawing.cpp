/*
 * GDI drawing for skinned buttons, with the state arithmetic left to button_rules.h. The caption
 * functions measure their text with DT_CALCRECT and move the measured rectangle to the origin and
 * then into place. They then draw for real, with a BkModeScope keeping the background transparent
 * only during the drawing. A disabled control's text is drawn in the button shadow colour, and the
 * old colour is put back afterwards. DrawGlyph copies one glyph out of a strip and draws it with a
 * transparent key.
 */
#include "button_drawing.h"

#include "bitmap_transforms.h"
#include "button_rules.h"
#include "draw_skin_bitmap.h"
#include "paint_helpers.h"
#include "skin_control.h"
#include "skin_objects.h"
#include "skin_text.h"

namespace skin {
namespace {

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// Keeps a DC's background mode over a drawing that changes it.
class BkModeScope {
public:
    // SetBkMode returns the previous mode, which the destructor restores on every way out of the
    // scope.
    BkModeScope(HDC dc, int mode) : dc_(dc), old_(SetBkMode(dc, mode)) {}
    ~BkModeScope() { SetBkMode(dc_, old_); }

private:
    HDC dc_;
    int old_;
};

}  // namespace

void DrawButtonFace(HDC dc, const RECT& rect, int frameCount, int frame, TDataSkinObject& object) {
    // An empty or inverted rectangle draws nothing.
    if (rect.right <= rect.left || rect.bottom <= rect.top) return;
    SkinPicture picture = object.Picture();
    // The frame count is changed on the local picture only, not in the skin object.
    picture.frameCount = frameCount;
    DrawSkinPicture(dc, rect, picture, frame);
}

std::wstring CaptionWithLineBreak(const std::wstring& text) {
    std::wstring result = text;
    // Only the first "||" is replaced: "A||B||C" becomes "A\r\nB||C".
    const size_t bar = result.find(L"||");
    if (bar != std::wstring::npos) result.replace(bar, 2, L"\r\n");
    return result;
}

RECT DrawCaption(const TSkinControl& skinner, HDC dc, const RECT& rect, UINT alignment, bool focusRect) {
    const std::wstring text = CaptionWithLineBreak(skinner.WindowText);
    RECT t = rect;
    InflateRect(&t, -2, -2);
    BkModeScope transparent(dc, TRANSPARENT);
    // With DT_CALCRECT nothing is drawn; right and bottom are set to the wrapped text's extent.
    DrawTextAuto(dc, text, t, alignment | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_WORDBREAK);
    // Moving the measured rectangle to 0,0 lets the offsets below place it absolutely.
    OffsetRect(&t, -t.left, -t.top);
    if (alignment == DT_CENTER) {
        // Example: rect 0,0,100,30 and text 40 x 14 give left (100-40)/2 = 30 and top (30-14)/2-1
        // = 7.
        OffsetRect(&t, rect.left + (Width(rect) - Width(t)) / 2, rect.top + (Height(rect) - Height(t)) / 2 - 1);
    } else {
        OffsetRect(&t, 0, rect.top + (Height(rect) - Height(t)) / 2 - 1);
        // Otherwise the text spans the full width, and DrawText's own alignment flag places it.
        t.left = rect.left;
        t.right = rect.right;
    }
    DrawTextAuto(dc, text, t, AddRtlReading(skinner, alignment | DT_EXPANDTABS | DT_WORDBREAK));
    if (focusRect) {
        RECT focus = t;
        // The focus rectangle lies 2 pixels outside the text.
        InflateRect(&focus, 2, 2);
        DrawFocusRect(dc, &focus);
    }
    return t;
}

void DrawCaptionText(const TSkinControl& skinner, HDC dc, const RECT& rect, UINT flags, bool enabled,
                     const std::wstring& text) {
    RECT t = rect;
    BkModeScope transparent(dc, TRANSPARENT);
    DrawTextAuto(dc, text, t, flags | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS);
    OffsetRect(&t, -t.left, -t.top);
    // DT_CENTER is 1 and DT_RIGHT is 2, so centring needs DT_CENTER without DT_RIGHT.
    if ((flags & (DT_CENTER | DT_RIGHT)) == DT_CENTER) {
        OffsetRect(&t, rect.left + (Width(rect) - Width(t)) / 2, rect.top + (Height(rect) - Height(t)) / 2 - 1);
    } else {
        OffsetRect(&t, 0, rect.top + (Height(rect) - Height(t)) / 2 - 1);
        t.left = rect.left;
        t.right = rect.right;
    }
    // SetTextColor returns the previous colour, so old holds the colour to restore in both cases.
    const COLORREF old = enabled ? GetTextColor(dc) : SetTextColor(dc, tk::ColorToRGB(tk::clBtnShadow));
    DrawTextAuto(dc, text, t, AddRtlReading(skinner, flags | DT_EXPANDTABS));
    SetTextColor(dc, old);
}

void DrawImageAndText(const TSkinControl& skinner, HDC dc, const RECT& rect, int alignment, const std::wstring& text,
                      int index, HIMAGELIST images) {
    int iconWidth = 0, iconHeight = 0;
    if (images != nullptr) ImageList_GetIconSize(images, &iconWidth, &iconHeight);
    // An icon as wide as the rect or wider is left out, and its size then counts as 0.
    const bool icon = index != -1 && images != nullptr && iconWidth < Width(rect);
    if (!icon) iconWidth = iconHeight = 0;
    RECT measure{0, 0, Width(rect), Height(rect)};
    if (!text.empty())
        DrawTextAuto(dc, text, measure, DT_END_ELLIPSIS | DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE);
    const int textWidth = text.empty() ? 0 : Width(measure);
    int x = 3;
    // Example: width 100, icon 16, text 40, centred gives x = (100-16-40)/2 = 22.
    if (alignment == 1) x = (Width(rect) - iconWidth - textWidth) / 2;
    if (alignment == 2) x = Width(rect) - iconWidth - textWidth - 2;
    // Any x below 2, as in a crowded rect, becomes 1.
    if (x < 2) x = 1;
    if (icon)
        ImageList_Draw(images, index, dc, rect.left + x, rect.top + (Height(rect) - iconHeight) / 2, ILD_TRANSPARENT);
    if (text.empty()) return;
    // The text starts right after the icon, or at x when there is no icon.
    RECT t{rect.left + x + iconWidth, rect.top, rect.right, rect.bottom};
    BkModeScope transparent(dc, TRANSPARENT);
    const COLORREF old = skinner.Enabled ? GetTextColor(dc) : SetTextColor(dc, tk::ColorToRGB(tk::clBtnShadow));
    DrawTextAuto(dc, text, t, AddRtlReading(skinner, DT_END_ELLIPSIS | DT_EXPANDTABS | DT_SINGLELINE | DT_VCENTER));
    SetTextColor(dc, old);
}

void DrawGlyph(HDC dc, const RECT& rect, int count, int requested, tk::TBitmap& picture) {
    if (picture.Empty()) return;
    const int width = GlyphWidthOf(picture.Width(), count);
    if (width <= 0) return;
    const int number = GlyphToDraw(count, requested);
    tk::TBitmap glyph;
    glyph.SetSize(width, picture.Height());
    // The source x is (number-1) times the width: glyph 3 of a strip of 16-pixel glyphs starts at
    // 32.
    BitBlt(glyph.Canvas().Handle(), 0, 0, width, picture.Height(), picture.Canvas().Handle(), (number - 1) * width, 0,
           SRCCOPY);
    if (number == 2) GrayBitmap(glyph);  // its bottom-left pixel greys too and stays the key
    // tmAuto takes the key colour from the glyph's bottom-left pixel.
    glyph.SetTransparentMode(tk::TTransparentMode::tmAuto);
    glyph.SetTransparent(true);
    tk::TCanvas target;
    // The DC is wrapped in a canvas so that Draw applies the bitmap's transparency.
    target.SetHandle(dc);
    target.Draw(rect.left, rect.top, glyph);
}

}  // namespace skin
