// Popup-menu windows: the hook gives each "#32768" window one popup skinner at its creation and
// takes it away at its destruction; the item painter finds a popup's background by its menu.
#include <algorithm>

#include "form_skinner_seam.h"
#include "skin_data.h"
#include "skin_manage.h"

namespace skin {
namespace {

// Which SkinControls bit lets a menu of this kind be skinned (MenuKind: 0 a popup menu, 1 a
// window's menu, 2 the system menu); any other kind needs none.
bool MenuKindAllowed(int kind, TSkinControlTypes controls) {
    switch (kind) {
        case 0:
            return (controls & SetBit(xcPopupMenu)) != 0;
        case 1:
            return (controls & (SetBit(xcMainMenu) | SetBit(xcMenuItem))) != 0;
        case 2:
            return (controls & SetBit(xcSystemMenu)) != 0;
        default:
            return true;
    }
}

}  // namespace

void TSkinManage::SkinPopupMenu(HWND window) {
    if (!skinning_) return;
    if (SendMessageA(window, SKIN_QUERY, 0, 0) == 1) return;
    const bool listed =
        std::any_of(popupSkinners_.begin(), popupSkinners_.end(),
                    [window](const std::unique_ptr<IPopupSkinner>& p) { return p->Window() == window; });
    if (listed) return;
    TSkinData* data = SkinDataFor(window, L"#32768");
    if (data == nullptr || data->NoSkin || !MenuKindAllowed(menuKind_, data->SkinControls())) return;
    popupSkinners_.push_back(MakePopupSkinner(window, data));
}

bool TSkinManage::ForgetPopup(HWND window) {
    auto found = std::find_if(popupSkinners_.begin(), popupSkinners_.end(),
                              [window](const std::unique_ptr<IPopupSkinner>& p) { return p->Window() == window; });
    if (found == popupSkinners_.end()) return false;
    // The procedure goes back before the skinner is freed: the window still gets WM_DESTROY.
    (*found)->Detach();
    popupSkinners_.erase(found);
    if (popupSkinners_.empty()) menuKind_ = 0;
    return true;
}

void TSkinManage::TagLastUntaggedPopup(HMENU menu) {
    for (auto it = popupSkinners_.rbegin(); it != popupSkinners_.rend(); ++it)
        if ((*it)->MenuTag() == nullptr) {
            (*it)->SetMenuTag(menu);
            return;
        }
}

tk::TBitmap* TSkinManage::PopupBitmapByTag(HMENU menu) const {
    for (const auto& popup : popupSkinners_)
        if (popup->MenuTag() == menu) return &popup->Background();
    return nullptr;
}

}  // namespace skin
