/*
 * Paints owner-drawn menu items in the skin's look and measures them. PaintMenuItem picks one of
 * two painters. The skinned painter builds the item in an off-screen bitmap from the popup's
 * background and a MenuItem picture frame, then copies it to the target in one blit; the plain
 * painter fills straight on the target. Both finish through DrawContent: GlyphBox places a square
 * glyph box past the picture's left width, DrawGlyph puts an image, the checked pattern or the
 * system check mark in it, and DrawItemText writes the caption and shortcut beside it. The
 * measurers widen the size the caller passes in; for Win32 items they set it outright.
 */
#include "menu_item_paint.h"

#include <algorithm>
#include <memory>

#include "checked_pattern.h"
#include "draw_skin_bitmap.h"
#include "draw_transparent.h"
#include "image_list.h"
#include "menus.h"
#include "screen.h"
#include "skin_data.h"
#include "skin_manager_seam.h"

namespace skin {
namespace {

// The popup window's own border: item rectangles are client coordinates inside it.
constexpr int kPopupBorder = 3;
// Side of the glyph box when the item has no image list. Checked items get at least this, so the
// 16-pixel checked pattern fits.
constexpr int kDefaultGlyph = 16;
constexpr int kCheckedPatternSize = 16;
constexpr int kShortCutMargin = 11;
constexpr int kObmCheck = 32760;  // OBM_CHECK
// Paints the brush where a monochrome source is black, keeps the destination where it is white.
constexpr DWORD kPaintThroughMask = 0x00B8074A;
// The MenuItem picture is split into this many frames; the painters set the count on each copy of
// the picture they take.
constexpr int kMenuItemFrames = 5;
constexpr int kNormalFrame = 1, kSeparatorFrame = 2, kSelectedFrame = 4;

// Only the exact caption "-" is a separator, so a caption such as "--" is drawn as text.
bool IsSeparator(const MenuItemFacts& item) {
    return item.caption == L"-";
}

// The popup's background, tagging the newest untagged popup with this menu first: the items of
// a toolkit popup menu are drawn through the popup list, which never tells the manager.
tk::TBitmap* PopupBackground(HMENU menu) {
    // Tags a popup only when the first lookup misses, then looks again. A null result (no manager,
    // no menu, no tagged popup, or an empty bitmap) makes the caller fill with the Menu colour
    // instead.
    ISkinManager* manager = SkinManager();
    if (manager == nullptr || menu == nullptr) return nullptr;
    if (manager->PopupBitmapByTag(menu) == nullptr) manager->TagLastUntaggedPopup(menu);
    tk::TBitmap* background = manager->PopupBitmapByTag(menu);
    return background != nullptr && !background->Empty() ? background : nullptr;
}

void FillColour(HDC dc, const RECT& rect, tk::TColor colour) {
    HBRUSH brush = CreateSolidBrush(tk::ColorToRGB(colour));
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

void PaintThroughMask(HDC dc, int x, int y, int width, int height, HDC mask, COLORREF colour) {
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    // With a monochrome source, BitBlt maps its 0 bits to the text colour and its 1 bits to the
    // background colour. Setting these to black and white keeps the mask exact whatever colours
    // the DC held; both are restored afterwards.
    const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBack = SetBkColor(dc, RGB(255, 255, 255));
    BitBlt(dc, x, y, width, height, mask, 0, 0, kPaintThroughMask);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    SelectObject(dc, oldBrush);
    DeleteObject(brush);
}

// The system check mark in the button-text colour, centred in box one pixel right and down.
void DrawCheckMark(HDC dc, const RECT& box) {
    // A null instance loads a predefined system bitmap, which is freed again on every call. If it
    // cannot be loaded, no mark is drawn.
    HBITMAP check = LoadBitmapA(nullptr, MAKEINTRESOURCEA(kObmCheck));
    if (check == nullptr) return;
    BITMAP info{};
    GetObjectA(check, sizeof info, &info);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, check);
    // Example: a 16-pixel box and a 13-pixel bitmap give x = box.left + 1 + 1.
    const int x = box.left + (box.right - box.left - info.bmWidth) / 2 + 1;
    const int y = box.top + (box.bottom - box.top - info.bmHeight) / 2 + 1;
    PaintThroughMask(dc, x, y, info.bmWidth, info.bmHeight, source, GetSysColor(COLOR_BTNTEXT));
    SelectObject(source, old);
    DeleteDC(source);
    DeleteObject(check);
}

bool HasImage(const MenuItemFacts& item) {
    // An imageIndex of -1, or any index past the list, means no image, so a checked item falls
    // back to the check mark.
    return item.images != nullptr && item.imageIndex >= 0 && item.imageIndex < item.images->Count();
}

int GlyphSize(const MenuItemFacts& item) {
    const int size = item.images != nullptr ? item.images->Width() : kDefaultGlyph;
    // Example: a checked item with 12-pixel images gets a 16-pixel box, while an unchecked one
    // keeps 12.
    return item.checked ? std::max(size, kDefaultGlyph) : size;
}

RECT GlyphBox(const RECT& rect, int leftWidth, const MenuItemFacts& item) {
    // A separator gets an empty box, so its line starts right after the left width. Example, left
    // to right: rect.left 0, left width 8 and a 16-pixel glyph give a box from 9 to 25; right to
    // left, the box is mirrored from the right edge.
    const int size = IsSeparator(item) ? 0 : GlyphSize(item);
    if (item.rightToLeft) {
        const int right = rect.right - 1 - leftWidth;
        return {right - size, rect.top + 1, right, rect.top + 1 + size};
    }
    const int left = rect.left + 1 + leftWidth;
    return {left, rect.top + 1, left + size, rect.top + 1 + size};
}

void DrawGlyph(HDC dc, const RECT& box, const MenuItemFacts& item) {
    if (IsSeparator(item)) return;
    if (HasImage(item)) {
        if (item.checked) {
            // A checked image gets the sunken 16x16 pattern behind it, anchored at the box's
            // top-left, and the image is drawn over it.
            RECT pattern{box.left, box.top, box.left + kCheckedPatternSize, box.top + kCheckedPatternSize};
            FillRect(dc, &pattern, tk::CheckedPatternBrush());
            DrawEdge(dc, &pattern, BDR_SUNKENOUTER, BF_RECT);
        }
        tk::TCanvas canvas;
        canvas.SetHandle(dc);
        item.images->Draw(&canvas, box.left, box.top, item.imageIndex, item.enabled);
    } else if (item.checked) {
        DrawCheckMark(dc, box);
    }
}

COLORREF TextColour(const TSkinData& skin, bool selected, bool enabled) {
    const SkinColours& c = skin.Colours;
    // Disabled text uses the skin's ButtonShadow unless that equals MenuText, in which case the
    // system clBtnShadow is used, so disabled items still differ from enabled ones.
    if (!enabled) return tk::ColorToRGB(c.ButtonShadow == c.MenuText ? tk::clBtnShadow : c.ButtonShadow);
    return tk::ColorToRGB(selected ? c.HilightText : c.MenuText);
}

// Caption and shortcut in the text box beside the glyph box.
void DrawItemText(const TSkinData& skin, HDC dc, const RECT& rect, const RECT& glyph, bool selected,
                  const MenuItemFacts& item) {
    RECT box = item.rightToLeft ? RECT{rect.left + 1, rect.top, glyph.left - 3, rect.bottom}
                                : RECT{glyph.right + 3, rect.top, rect.right - 1, rect.bottom};
    // A separator gets only an etched line, four pixels below the item's top, across the text box;
    // no caption is drawn.
    if (IsSeparator(item)) {
        OffsetRect(&box, 0, 4);
        DrawEdge(dc, &box, EDGE_ETCHED, BF_TOP);
        return;
    }
    // A copy of the menu font is made, so making a default item bold leaves Screen's menu font
    // unchanged.
    tk::TFont font;
    font.Assign(&tk::Screen->MenuFont());
    if (item.isDefault) font.SetStyle(font.Style() | tk::fsBold);
    HGDIOBJ oldFont = SelectObject(dc, font.Handle());
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    const COLORREF oldColour = SetTextColor(dc, TextColour(skin, selected, item.enabled));
    const UINT direction = item.rightToLeft ? DT_RTLREADING | DT_RIGHT : 0;

    // A caption of nothing or a lone "&" still has a line's height.
    std::wstring measured = item.caption.empty() || item.caption == L"&" ? item.caption + L" " : item.caption;
    RECT size = box;
    DrawTextW(dc, measured.c_str(), -1, &size, DT_CALCRECT | DT_NOCLIP | DT_EXPANDTABS | DT_SINGLELINE | direction);
    const int textWidth = size.right - size.left, textHeight = size.bottom - size.top;
    RECT text = box;
    // Centres the caption vertically by its measured height; for example, an item 20 high and text
    // 13 high put the top 3 pixels down.
    text.top = rect.top + (rect.bottom - rect.top - textHeight) / 2;
    text.bottom = text.top + textHeight;
    // The real caption is drawn, not the padded one. Without DT_NOPREFIX, "&" marks an underlined
    // key.
    DrawTextW(dc, item.caption.c_str(), -1, &text, DT_EXPANDTABS | DT_SINGLELINE | direction);

    if (item.shortCut != 0) {
        const std::wstring shortCut = tk::ShortCutToText(item.shortCut);
        // The shortcut fills from the caption's end to 11 pixels short of the item's far edge and
        // is aligned to that edge, so shortcuts line up in a column.
        RECT at = item.rightToLeft ? RECT{rect.left + kShortCutMargin, text.top, box.right - textWidth, text.bottom}
                                   : RECT{box.left + textWidth, text.top, rect.right - kShortCutMargin, text.bottom};
        DrawTextW(dc, shortCut.c_str(), -1, &at,
                  DT_EXPANDTABS | DT_SINGLELINE | (item.rightToLeft ? DT_LEFT : DT_RIGHT));
    }
    SetTextColor(dc, oldColour);
    SetBkMode(dc, oldMode);
    SelectObject(dc, oldFont);
}

void DrawContent(const TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item) {
    const RECT glyph = GlyphBox(rect, MenuItemLeftWidth(skin), item);
    DrawGlyph(dc, glyph, item);
    DrawItemText(skin, dc, rect, glyph, selected, item);
}

// Frame 2 of MenuItem, cut like a three-slice strip to the item's width: its bottom rows when
// the item is lower than the picture. Its magenta stays unpainted.
void DrawSeparatorLine(TSkinData& skin, HDC dc, const RECT& rect) {
    // Dereferences MenuItem unchecked; its only caller runs after HasMenuItemPicture.
    TDataSkinObject& object = *skin.MenuItem;
    SkinPicture picture = object.Picture();
    picture.frameCount = kMenuItemFrames;
    const SliceRect frame = picture.Frame(kSeparatorFrame);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    // Takes the frame's bottom rows. Example: frame rows 10 to 30 and an item 8 high give
    // sourceTop 22 and 8 rows; an item 40 high gives sourceTop 10 and 20 rows, so at most the
    // picture's height is drawn, at the item's top.
    const int sourceTop = std::max(frame.top, frame.bottom - height);
    const int rows = frame.bottom - sourceTop;
    // Narrow items let the left cap fill first. Example: width 10 with caps of 6 and 6 gives left
    // 6 and right 4.
    const int left = std::min(object.LeftWidth, width), right = std::min(object.RightWidth, width - left);
    if (rows <= 0 || width <= 0) return;

    tk::TBitmap strip;
    strip.SetSize(width, rows);
    HDC target = strip.Canvas().Handle();
    HDC source = picture.image->Canvas().Handle();
    SetStretchBltMode(target, COLORONCOLOR);
    BitBlt(target, 0, 0, left, rows, source, frame.left, sourceTop, SRCCOPY);
    BitBlt(target, width - right, 0, right, rows, source, frame.right - object.RightWidth, sourceTop, SRCCOPY);
    const int middle = frame.right - frame.left - object.LeftWidth - object.RightWidth;
    // The middle is stretched only when the frame has columns between its two caps.
    if (middle > 0)
        StretchBlt(target, left, 0, width - left - right, rows, source, frame.left + object.LeftWidth, sourceTop,
                   middle, rows, SRCCOPY);
    DrawTransparent(dc, {rect.left, rect.top, rect.right, rect.top + rows}, strip, kKeyColour);
}

}  // namespace

// parentMenu stays null when the parent item has no handle allocated; PopupBackground then yields
// nothing, and the skinned painter fills with Menu. separatorFromPicture keeps its default, true.
MenuItemFacts FactsOf(tk::TMenuItem& item) {
    MenuItemFacts facts;
    facts.caption = item.Caption();
    facts.enabled = item.Enabled();
    facts.checked = item.Checked();
    facts.isDefault = item.Default();
    facts.shortCut = item.ShortCut();
    facts.images = item.GetImageList();
    facts.imageIndex = item.ImageIndex();
    tk::TMenu* menu = item.GetParentMenu();
    facts.rightToLeft = menu != nullptr && menu->IsRightToLeft();
    tk::TMenuItem* parent = item.Parent();
    facts.parentMenu = parent != nullptr && parent->HandleAllocated() ? parent->Handle() : nullptr;
    return facts;
}

bool HasMenuItemPicture(const TSkinData& skin) {
    return skin.MenuItem != nullptr && !skin.MenuItem->Image.Empty();
}

int MenuItemLeftWidth(const TSkinData& skin) {
    return skin.MenuItem != nullptr ? skin.MenuItem->LeftWidth : 0;
}

void PaintMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item) {
    if (HasMenuItemPicture(skin)) PaintSkinnedMenuItem(skin, dc, rect, selected, item);
    else PaintPlainMenuItem(skin, dc, rect, selected, item);
}

void PaintSkinnedMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || !HasMenuItemPicture(skin)) return;
    tk::TBitmap work;
    work.SetSize(width, height);
    HDC dcWork = work.Canvas().Handle();
    const RECT local{0, 0, width, height};
    // Item rectangles are client coordinates, but the popup's bitmap includes the border. So an
    // item at rect.top 20 reads the background from row 23.
    if (tk::TBitmap* background = PopupBackground(item.parentMenu))
        BitBlt(dcWork, 0, 0, width, height, background->Canvas().Handle(), rect.left + kPopupBorder,
               rect.top + kPopupBorder, SRCCOPY);
    else FillColour(dcWork, local, skin.Colours.Menu);

    // A toolkit separator puts the background on the target first, then the picture's line over
    // it. Win32-made separators, with the flag false, fall through to a picture frame and the
    // etched line.
    if (IsSeparator(item) && item.separatorFromPicture) {
        BitBlt(dc, rect.left, rect.top, width, height, dcWork, 0, 0, SRCCOPY);
        DrawSeparatorLine(skin, dc, rect);
        return;
    }
    SkinPicture picture = skin.MenuItem->Picture();
    picture.frameCount = kMenuItemFrames;
    DrawSkinPicture(dcWork, local, picture, selected ? kSelectedFrame : kNormalFrame);
    DrawContent(skin, dcWork, local, selected, item);
    BitBlt(dc, rect.left, rect.top, width, height, dcWork, 0, 0, SRCCOPY);
}

// Draws straight on the target with no off-screen bitmap. The glyph box still honours
// MenuItemLeftWidth, which is 0 without the object.
void PaintPlainMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item) {
    FillColour(dc, rect, selected ? skin.Colours.Hilight : skin.Colours.Menu);
    DrawContent(skin, dc, rect, selected, item);
}

void MeasurePopupItem(const TSkinData& skin, const tk::TMenuItem& item, int& width, int&) {
    // Height is left as measured. Example: left width 8 and no image list add 8 + 12 + 23 = 43.
    width += MenuItemLeftWidth(skin);
    width += 12;
    if (item.GetImageList() == nullptr) width += 23;
}

void MeasureMainMenuItem(const TSkinData& skin, tk::TMenuItem& item, HDC dc, int& width, int& height) {
    tk::TCanvas canvas;
    canvas.SetHandle(dc);
    canvas.Font().Assign(&tk::Screen->MenuFont());
    item.MeasureItem(&canvas, width, height);  // the default measurement, never the item's event
    width += MenuItemLeftWidth(skin);
    width += 10;
    if (item.GetImageList() == nullptr) width += 25;
}

// Replaces width and height rather than adding to them. Example: text 50 wide and left width 8
// give width 84. Empty text is 8 high; any other text is its height plus 4, and 4 more when
// GetVersion's high bit is set.
void MeasureWin32MenuItem(const TSkinData& skin, HDC dc, const std::wstring& text, DWORD version, int& width,
                          int& height) {
    HGDIOBJ oldFont = SelectObject(dc, tk::Screen->MenuFont().Handle());
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, oldFont);
    width = size.cx + 26 + MenuItemLeftWidth(skin);
    height = text.empty() ? 8 : size.cy + 4;
    if ((version & 0x80000000u) != 0) height += 4;
}

}  // namespace skin
