// The form's owner-drawn menu items: its toolkit menus switched to the skin's painter, and the
// WM_MEASUREITEM / WM_DRAWITEM of Win32 menu items (the bar's drop-downs, the system menu)
// answered with the skin's measurer and painter.
#include <string>

#include "form.h"
#include "menu_item_paint.h"
#include "menu_owner_draw.h"
#include "menus.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "win_skin_form.h"

namespace skin {
namespace {

// Menu items with these ids and no toolkit item belong to the window's own procedure.
constexpr UINT kFirstOwnId = 1, kLastOwnId = 4095;
constexpr int kMenuTextLimit = 80;

// Both ends count: ids 1 and 4095 are the window's own, while 0 and anything from 4096 up are not.
// It is only asked after no toolkit item matched.
bool IsOwnId(UINT id) {
    return id >= kFirstOwnId && id <= kLastOwnId;
}

// Reads the item's ANSI text by command id into a zeroed buffer with one spare character, then
// converts it with the ANSI code page. The first MultiByteToWideChar call measures and the second
// fills. A missing or empty text gives an empty string, which Win32ItemFacts then shows as a
// separator.
std::wstring Win32ItemText(HMENU menu, UINT id) {
    char text[kMenuTextLimit + 1] = {};
    const int length = GetMenuStringA(menu, id, text, kMenuTextLimit, MF_BYCOMMAND);
    if (length <= 0) return {};
    const int wide = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring result(static_cast<size_t>(wide), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, result.data(), wide);
    return result;
}

// What a Win32 item without a toolkit item shows.
MenuItemFacts Win32ItemFacts(HMENU menu, UINT id) {
    MenuItemFacts facts;
    facts.caption = Win32ItemText(menu, id);
    if (facts.caption.empty()) facts.caption = L"-";
    const UINT state = GetMenuState(menu, id, MF_BYCOMMAND);
    // Enabled only when neither the grayed bit nor the disabled bit is set.
    facts.enabled = (state & (MF_GRAYED | MF_DISABLED)) == 0;
    facts.checked = (state & MF_CHECKED) != 0;
    facts.separatorFromPicture = false;
    facts.parentMenu = menu;
    return facts;
}

}  // namespace

// Popup menus are switched both ways. The main menu is switched on only when the skin lists
// xcMenuItem among its controls, but it is always switched off, so turning off undoes either case.
void TWinSkinForm::SetMenusOwnerDraw(bool on) {
    if (form_ == nullptr || ctx_.Skin == nullptr) return;
    SetPopupOwnerDraw(form_, on, *ctx_.Skin);
    if (!on || (ctx_.Skin->SkinControls() & SetBit(xcMenuItem)) != 0) SetMainMenuOwnerDraw(form_, on, *ctx_.Skin);
}

tk::TMenuItem* TWinSkinForm::ToolkitMenuItem(UINT id) const {
    if (form_ == nullptr || form_->Menu() == nullptr) return nullptr;
    return form_->Menu()->FindItem(id, tk::TFindItemKind::fkCommand);
}

// The lookup order is toolkit item first, then an own id (left to the default procedure), then a
// Win32 item measured from trackedPopup_'s text. The window DC is released on every path that took
// it.
void TWinSkinForm::HandleMeasureItem(tk::TMessage& message) {
    auto& measure = *reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam);
    if (measure.CtlType != ODT_MENU || menuHandle_ == nullptr) {
        CallDefault(message);
        return;
    }
    // Height starts from the system's proposed height, so a measurer that leaves it unchanged
    // keeps that value.
    int width = 0, height = static_cast<int>(measure.itemHeight);
    HDC dc = GetWindowDC(ctx_.Handle);
    if (tk::TMenuItem* item = ToolkitMenuItem(measure.itemID)) {
        MeasureMainMenuItem(*ctx_.Skin, *item, dc, width, height);
        // Only toolkit items mark the message as handled here.
        ncHandled_ = true;
    } else if (form_ != nullptr && IsOwnId(measure.itemID)) {
        ReleaseDC(ctx_.Handle, dc);
        CallDefault(message);
        return;
    } else {
        MeasureWin32MenuItem(*ctx_.Skin, dc, Win32ItemText(trackedPopup_, measure.itemID), Version, width, height);
    }
    ReleaseDC(ctx_.Handle, dc);
    measure.itemWidth = static_cast<UINT>(width);
    measure.itemHeight = static_cast<UINT>(height);
    message.Result = TRUE;
}

void TWinSkinForm::HandleDrawItem(tk::TMessage& message) {
    const auto& draw = *reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam);
    const bool mdiFrameOnNt4 = ctx_.Frame.FormKind == 1 && IsMajor4Minor0() && (Version & 0x80000000u) == 0;
    if (draw.CtlType != ODT_MENU || menuHandle_ == nullptr || mdiFrameOnNt4) {
        CallDefault(message);
        return;
    }
    // For ODT_MENU items, hwndItem carries the menu handle rather than a window.
    const auto menu = reinterpret_cast<HMENU>(draw.hwndItem);
    ISkinManager& manager = EnsureSkinManager();
    // A popup the manager has not tagged yet is tagged with this menu the first time one of its
    // items is drawn.
    if (manager.PopupBitmapByTag(menu) == nullptr) manager.TagLastUntaggedPopup(menu);
    const bool selected = (draw.itemState & ODS_SELECTED) != 0;
    MenuItemFacts facts;
    if (tk::TMenuItem* item = ToolkitMenuItem(draw.itemID)) {
        facts = FactsOf(*item);
    } else if (form_ != nullptr && IsOwnId(draw.itemID)) {
        CallDefault(message);
        return;
    } else {
        facts = Win32ItemFacts(menu, draw.itemID);
    }
    // Set for toolkit items too, so the painter always sees the menu actually being drawn.
    facts.parentMenu = menu;
    PaintMenuItem(*ctx_.Skin, draw.hDC, draw.rcItem, selected, facts);
    message.Result = TRUE;
}

}  // namespace skin
