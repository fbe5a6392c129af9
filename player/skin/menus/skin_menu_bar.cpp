/*
 * Builds and keeps the skinned menu bar's buttons, one TMenuBtn per top-level item. The buttons
 * come either from the window's Win32 menu, matched to toolkit items by command, or from the
 * toolkit menu's root items. Every build first frees the old buttons and then takes the menu off
 * the window with SetMenu, so the system draws no bar, while MenuHandle keeps it for GiveBackMenu.
 * ItemAt and FindByAccelerator search the buttons in bar order. The destructor detaches the bar
 * from the shared menu-loop state.
 */
#include "skin_menu_bar.h"

#include "accelerator.h"
#include "form.h"
#include "menu_loop.h"
#include "menus.h"

namespace skin {

TK_CLASS_INFO(TMenuBtn, TNCObject)
TK_CLASS_INFO(TWinSkinMenu, tk::TComponent)

namespace {

// Menu texts are read into a buffer of this many characters, the terminator included.
constexpr int kTextBufferLength = 80;

// The toolkit item's view wins over what the Win32 menu says.
void TakeToolkitItem(TMenuBtn& button, tk::TMenuItem& item) {
    button.Caption = item.Caption();
    button.Enabled = item.Enabled();
    button.Item = &item;
    // The toolkit decides the drop-down: an item with children gives its handle, and a childless
    // one gives none even if the Win32 item had a submenu.
    button.Submenu = item.Count() > 0 ? item.Handle() : nullptr;
}

// The window's hot object must not outlive the buttons it may be one of.
void FreeButtons(TWinSkinMenu& bar) {
    if (bar.Form != nullptr)
        for (const auto& button : bar.Buttons)
            if (bar.Form->HotObject() == button.get()) bar.Form->SetHotObject(nullptr);
    bar.Buttons.clear();
}

}  // namespace

TWinSkinMenu::TWinSkinMenu(tk::TComponent* owner, INcHost* form, TSkinData* data)
    : tk::TComponent(owner), Form(form), SkinData(data) {}

TWinSkinMenu::~TWinSkinMenu() {
    FreeButtons(*this);
    // The loop's bar is cleared only when it is this one; a loop for another bar is left
    // untouched.
    if (MenuLoop().Current == this) MenuLoop().Current = nullptr;
}

// A button for the item at `position` of the window's menu, as that menu describes it; none when
// the item cannot be read.
std::unique_ptr<TMenuBtn> TWinSkinMenu::ButtonOfMenuItem(int position) {
    wchar_t text[kTextBufferLength] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
    info.dwTypeData = text;
    info.cch = kTextBufferLength;
    if (!GetMenuItemInfoW(MenuHandle, static_cast<UINT>(position), TRUE, &info)) return nullptr;
    // The last character is forced to zero, so the caption ends inside the 80-character buffer and
    // is at most 79 characters long.
    text[kTextBufferLength - 1] = 0;
    auto button = std::make_unique<TMenuBtn>(Form, this);
    // Index counts only the buttons built so far, so an unreadable item leaves no gap: if
    // positions 0, 1 and 3 are readable, the indices are 0, 1 and 2.
    button->Index = static_cast<int>(Buttons.size());
    button->Submenu = info.hSubMenu;
    // Either the grayed or the disabled state bit disables the button.
    button->Enabled = (info.fState & (MFS_GRAYED | MFS_DISABLED)) == 0;
    button->Visible = true;
    button->Command = info.wID;
    button->Caption = text;
    return button;
}

void TWinSkinMenu::BuildFromWindowMenu() {
    HWND window = Form->WindowHandle();
    // Once taken off the window the handle is remembered, so a rebuild (the menu changed while
    // skinned) reads the same menu again.
    if (HMENU current = GetMenu(window)) MenuHandle = current;
    if (MenuHandle == nullptr) return;
    if (tk::TCustomForm* form = Form->VclForm()) {
        Menu = form->Menu();
        // With a toolkit form but no toolkit menu, nothing is built and the window keeps its menu.
        if (Menu == nullptr) return;
    }
    FreeButtons(*this);
    const int count = GetMenuItemCount(MenuHandle);
    for (int position = 0; position < count; ++position) {
        std::unique_ptr<TMenuBtn> button = ButtonOfMenuItem(position);
        if (button == nullptr) continue;
        // Without a toolkit form, Menu keeps its earlier value. A button whose command has no
        // toolkit item keeps the Win32 menu's view.
        if (Menu != nullptr)
            if (tk::TMenuItem* item = Menu->FindItem(button->Command, tk::TFindItemKind::fkCommand))
                TakeToolkitItem(*button, *item);
        Buttons.push_back(std::move(button));
    }
    // The menu comes off even when no button was built; MenuHandle keeps it for GiveBackMenu.
    SetMenu(window, nullptr);
}

void TWinSkinMenu::RebuildForMdi() {
    HWND window = Form->WindowHandle();
    if (HMENU current = GetMenu(window)) MenuHandle = current;
    if (MenuHandle == nullptr) return;
    // Unlike BuildFromWindowMenu, a form without a toolkit menu still rebuilds, with buttons from
    // the Win32 menu alone.
    if (tk::TCustomForm* form = Form->VclForm()) Menu = form->Menu();
    FreeButtons(*this);
    const int count = GetMenuItemCount(MenuHandle);
    for (int position = 0; position < count; ++position) {
        std::unique_ptr<TMenuBtn> button = ButtonOfMenuItem(position);
        if (button == nullptr) continue;
        if (Menu != nullptr && !button->Caption.empty())
            if (tk::TMenuItem* item = Menu->FindItem(button->Command, tk::TFindItemKind::fkCommand)) {
                button->Caption = item->Caption();
                button->Enabled = item->Enabled();
                // Item and Submenu are not taken from the toolkit here, so the drop-down stays the
                // Win32 menu's.
                button->Command = item->Command();
            }
        Buttons.push_back(std::move(button));
    }
    SetMenu(window, nullptr);
    Layout();
}

void TWinSkinMenu::BuildFromItems() {
    HWND window = Form->WindowHandle();
    if (HMENU current = GetMenu(window)) MenuHandle = current;
    // A Menu found by an earlier build is reused; it is fetched from the form only when none is
    // set.
    if (Menu == nullptr)
        if (tk::TCustomForm* form = Form->VclForm()) Menu = form->Menu();
    if (Menu == nullptr) return;
    FreeButtons(*this);
    tk::TMenuItem* root = Menu->Items();
    for (int i = 0; i < root->Count(); ++i) {
        tk::TMenuItem* item = root->Items(i);
        auto button = std::make_unique<TMenuBtn>(Form, this);
        // Index here is the toolkit position, hidden items included. Visible mirrors the toolkit
        // item, so hidden buttons are built, but ItemAt and FindByAccelerator pass them over.
        button->Index = i;
        button->Visible = item->Visible();
        button->Command = item->Command();
        TakeToolkitItem(*button, *item);
        Buttons.push_back(std::move(button));
    }
    // If the window had no menu, MenuHandle can stay null, and GiveBackMenu then has nothing to
    // restore.
    SetMenu(window, nullptr);
}

void TWinSkinMenu::GiveBackMenu() {
    HWND window = Form->WindowHandle();
    // The menu goes back only onto a living window that has no menu now, so a menu set while
    // skinned is not replaced.
    if (MenuHandle != nullptr && IsWindow(window) && GetMenu(window) == nullptr) SetMenu(window, MenuHandle);
}

TMenuBtn* TWinSkinMenu::ItemAt(POINT windowPoint) const {
    for (const auto& button : Buttons)
        if (button->Visible && !button->Caption.empty() && button->Contains(windowPoint)) return button.get();
    return nullptr;
}

TMenuBtn* TWinSkinMenu::FindByAccelerator(wchar_t c) const {
    for (const auto& button : Buttons)
        if (button->Visible && button->Enabled && tk::IsAccel(c, button->Caption)) return button.get();
    return nullptr;
}

}  // namespace skin
