/*
 * Installs or clears the skin's OnDrawItem and OnMeasureItem handlers on toolkit menu items,
 * walking each menu's item tree recursively. SetPopupOwnerDraw searches a component's owned
 * components, descending into owned forms, and hands each qualifying popup menu to
 * SetPopupMenuOwnerDraw. SetMainMenuOwnerDraw does the same for main menus. Every installed
 * painter goes through PaintWithSkin, which gives the item's facts to PaintMenuItem. The handlers
 * capture the skin by reference, so the TSkinData must outlive them or be switched off first.
 */
#include "menu_owner_draw.h"

#include "form.h"
#include "menu_item_paint.h"
#include "menus.h"
#include "skin_data.h"

namespace skin {
namespace {

void PaintWithSkin(TSkinData& skin, tk::TObject* sender, tk::TCanvas* canvas, RECT rect, bool selected) {
    auto* item = tk::DynamicCast<tk::TMenuItem>(sender);
    // Senders that are not menu items, or a missing canvas, paint nothing.
    if (item == nullptr || canvas == nullptr) return;
    PaintMenuItem(skin, canvas->Handle(), rect, selected, FactsOf(*item));
}

tk::TMenuDrawItemEvent SkinnedPainter(TSkinData& skin) {
    // Captures skin by reference, so each call reads the skin as it is then.
    return [&skin](tk::TObject* sender, tk::TCanvas* canvas, RECT rect, bool selected) {
        PaintWithSkin(skin, sender, canvas, rect, selected);
    };
}

void SetPopupItems(tk::TMenuItem* parent, bool on, TSkinData& skin) {
    for (int i = 0; i < parent->Count(); ++i) {
        tk::TMenuItem* item = parent->Items(i);
        if (on) {
            item->OnDrawItem = SkinnedPainter(skin);
            // A measurer the item already has is kept, but the painter is always replaced.
            if (!item->OnMeasureItem)
                item->OnMeasureItem = [&skin](tk::TObject* sender, tk::TCanvas*, int& width, int& height) {
                    if (auto* measured = tk::DynamicCast<tk::TMenuItem>(sender))
                        MeasurePopupItem(skin, *measured, width, height);
                };
        } else {
            // Switching off clears both events, including a measurer the item had before skinning.
            item->OnDrawItem = nullptr;
            item->OnMeasureItem = nullptr;
        }
        // Recursing on every item covers submenus of any depth; a leaf's Count of 0 ends the walk.
        SetPopupItems(item, on, skin);
    }
}

// Level 1 is the bar itself, which the skinned menu bar draws.
void SetMainMenuItems(tk::TMenuItem* parent, int level, bool on, TSkinData& skin) {
    for (int i = 0; i < parent->Count(); ++i) {
        tk::TMenuItem* item = parent->Items(i);
        if (!on) {
            item->OnDrawItem = nullptr;
            item->OnMeasureItem = nullptr;
        } else if (level >= 2 && !item->OnDrawItem) {
            item->OnDrawItem = SkinnedPainter(skin);
            item->OnMeasureItem = [&skin](tk::TObject* sender, tk::TCanvas* canvas, int& width, int& height) {
                auto* measured = tk::DynamicCast<tk::TMenuItem>(sender);
                if (measured == nullptr || canvas == nullptr) return;
                // The toolkit's proposed size is discarded, so MeasureMainMenuItem alone decides
                // it.
                width = 0;
                height = 0;
                MeasureMainMenuItem(skin, *measured, canvas->Handle(), width, height);
            };
        }
        // Level 1 items get nothing when switching on, but their children are still walked at
        // level 2.
        SetMainMenuItems(item, level + 1, on, skin);
    }
}

}  // namespace

void SetPopupOwnerDraw(tk::TComponent* component, bool on, TSkinData& skin) {
    if (component == nullptr) return;
    // A form with this class name is skipped, together with everything it owns.
    if (component->ClassName() == L"TwwRichEditForm") return;
    for (int i = 0; i < component->ComponentCount(); ++i) {
        tk::TComponent* owned = component->Components(i);
        // Owned forms are searched through, not checked as popups themselves.
        if (tk::DynamicCast<tk::TCustomForm>(owned) != nullptr) {
            SetPopupOwnerDraw(owned, on, skin);
            continue;
        }
        auto* popup = tk::DynamicCast<tk::TPopupMenu>(owned);
        // The xcPopupMenu switch and the DisableTag opt-out also apply when switching off, so such
        // menus are left alone either way.
        if (popup == nullptr || (skin.SkinControls() & SetBit(xcPopupMenu)) == 0) continue;
        if (popup->Tag() == skin.DisableTag()) continue;
        SetPopupMenuOwnerDraw(popup, on, skin);
    }
}

void SetPopupMenuOwnerDraw(tk::TPopupMenu* popup, bool on, TSkinData& skin) {
    if (popup == nullptr) return;
    popup->SetOwnerDraw(on);
    SetPopupItems(popup->Items(), on, skin);
}

void SetMainMenuOwnerDraw(tk::TComponent* component, bool on, TSkinData& skin) {
    if (component == nullptr) return;
    for (int i = 0; i < component->ComponentCount(); ++i) {
        auto* menu = tk::DynamicCast<tk::TMainMenu>(component->Components(i));
        if (menu == nullptr) continue;
        menu->SetOwnerDraw(on);
        // Level 1 is the menu's root items, that is, the bar entries.
        SetMainMenuItems(menu->Items(), 1, on, skin);
    }
}

}  // namespace skin
