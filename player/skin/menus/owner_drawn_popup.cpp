/*
 * Marks every item of a Win32 menu as owner-drawn, submenus first, and tells whether a GetVersion
 * word means version 4.0.
 */
#include "owner_drawn_popup.h"

namespace skin {

void MakeOwnerDrawn(HMENU menu) {
    const int count = GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
        // An unreadable item is skipped, and the remaining items are still converted.
        if (!GetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info)) continue;
        if (info.hSubMenu != nullptr) MakeOwnerDrawn(info.hSubMenu);
        info.fMask = MIIM_FTYPE;  // only the type: the text and state stay as they are
        info.fType |= MFT_OWNERDRAW;
        SetMenuItemInfoA(menu, static_cast<UINT>(position), TRUE, &info);
    }
}

bool IsFirstVersion4(DWORD version) {
    // The low byte of the low word is the major version, and the high byte is the minor.
    return LOBYTE(LOWORD(version)) == 4 && HIBYTE(LOWORD(version)) == 0;
}

}  // namespace skin
