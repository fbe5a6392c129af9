// Switching the skin's drawing of a form's toolkit menus on and off: owner drawing on the menu,
// the skinned painter and the skin's measurer on its items. Switching off clears both events,
// so a skin that goes leaves the items with the toolkit's default drawing.
#pragma once

namespace tk {
class TComponent;
class TPopupMenu;
}  // namespace tk

namespace skin {

class TSkinData;

// Every TPopupMenu owned by component (and by the forms it owns) when SkinControls has
// xcPopupMenu and its Tag is not DisableTag, switched by SetPopupMenuOwnerDraw.
void SetPopupOwnerDraw(tk::TComponent* component, bool on, TSkinData& skin);
// One popup menu, whatever SkinControls says: owner drawing, and the painter and the popup
// measurer on all its items, submenus included. An item's own OnMeasureItem is kept. The skin's
// own popups (the skinned system menu) come here directly.
void SetPopupMenuOwnerDraw(tk::TPopupMenu* popup, bool on, TSkinData& skin);
// Every TMainMenu owned by component; the items below the bar get the painter and the
// main-menu measurer unless they draw themselves already.
void SetMainMenuOwnerDraw(tk::TComponent* component, bool on, TSkinData& skin);

}  // namespace skin
