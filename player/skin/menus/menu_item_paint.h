// Owner-drawn menu items in the skin's look. The painters take what an item shows (MenuItemFacts)
// rather than a toolkit item, so they draw any popup: the toolkit's popup menus and bar
// drop-downs, the skinned system menu and items made from a Win32 menu's own data.
//
// The skinned painter puts the item on the popup's background (the popup skinner's, found
// through the manager by the item's menu) with the MenuItem picture over it: frame 1 normal,
// frame 4 selected, frame 2's bottom rows the separator line. The plain painter, for a skin
// without MenuItem, fills with Menu or Hilight.
#pragma once

#include <windows.h>

#include <string>

#include "shortcut.h"

namespace tk {
class TCustomImageList;
class TMenuItem;
}  // namespace tk

namespace skin {

class TSkinData;

struct MenuItemFacts {
    std::wstring caption;  // "-": a separator
    bool enabled = true;
    bool checked = false;
    bool isDefault = false;  // drawn bold
    tk::TShortCut shortCut = 0;
    tk::TCustomImageList* images = nullptr;
    int imageIndex = -1;
    bool rightToLeft = false;
    // Toolkit separators draw frame 2's line; items made from Win32 data are never separators
    // to the skinned painter (a "-" there draws the etched line of the content instead).
    bool separatorFromPicture = true;
    HMENU parentMenu = nullptr;  // the menu holding the item: it finds the popup's background
};

MenuItemFacts FactsOf(tk::TMenuItem& item);

// The skinned painter when the skin has a MenuItem picture, else the plain one.
void PaintMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item);
void PaintSkinnedMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item);
void PaintPlainMenuItem(TSkinData& skin, HDC dc, const RECT& rect, bool selected, const MenuItemFacts& item);

// The skin's MenuItem object has a picture.
bool HasMenuItemPicture(const TSkinData& skin);
// The MenuItem object's left width, 0 without the object.
int MenuItemLeftWidth(const TSkinData& skin);

// What the measurers add to the default measurement of a toolkit item.
void MeasurePopupItem(const TSkinData& skin, const tk::TMenuItem& item, int& width, int& height);
void MeasureMainMenuItem(const TSkinData& skin, tk::TMenuItem& item, HDC dc, int& width, int& height);
// A Win32 item measured from its own text with the menu font; version is GetVersion's word
// (the 9x family's items are 4 pixels higher).
void MeasureWin32MenuItem(const TSkinData& skin, HDC dc, const std::wstring& text, DWORD version, int& width,
                          int& height);

}  // namespace skin
