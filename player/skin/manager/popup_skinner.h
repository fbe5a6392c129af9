// What the manager keeps of the skinner of one popup-menu window ("#32768"): the window, the
// menu shown in it once an item of that menu is drawn (its tag), and the background the
// skinner composed for it, on which the menu's items are drawn.
#pragma once

#include <windows.h>

#include <memory>

namespace tk {
class TBitmap;
}

namespace skin {

class TSkinData;

class IPopupSkinner {
public:
    virtual ~IPopupSkinner() = default;
    virtual HWND Window() const = 0;
    // Gives the menu window its own procedure back; a second call does nothing.
    virtual void Detach() = 0;
    // The handle of the menu shown in the window; 0 until the first item is drawn.
    virtual HMENU MenuTag() const = 0;
    virtual void SetMenuTag(HMENU menu) = 0;
    // The background of the last paint, window-sized; empty before.
    virtual tk::TBitmap& Background() = 0;
};

// A skinner attached to the menu window with data's skin and tag 0 (menus/win_skin_pop_menu).
std::unique_ptr<IPopupSkinner> MakePopupSkinner(HWND window, TSkinData* data);

}  // namespace skin
