// The skinned system menu of a form skinner: an owner-drawn popup built anew each time it opens,
// so its entries follow the window's state and whatever the program added to the system menu.
#include "menu_owner_draw.h"
#include "menus.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "system_menu.h"
#include "win_skin_form.h"

namespace skin {

namespace {

constexpr int kMenuKindSystemMenu = 2;

SysMenuWindow SysMenuWindowOf(const FormFrameState& frame) {
    SysMenuWindow window;
    window.WindowState = frame.WindowState;
    window.MinimizeBox = frame.Has(fiMinimizeBox);
    window.MaximizeBox = frame.Has(fiMaximizeBox);
    return window;
}

}  // namespace

void TWinSkinForm::BuildSysMenuPopup() {
    delete sysMenuPopup_;
    sysMenuPopup_ = new tk::TPopupMenu(this);
    sysMenuPopup_->SetTag(kSysMenuPopupTag);
    sysMenuPopup_->SetOwnerDraw(true);
    if (ctx_.Skin != nullptr) sysMenuPopup_->SetImages(ctx_.Skin->MenuImages());

    const bool fixed = IsNt4(Version);
    const SysMenuWindow window = SysMenuWindowOf(ctx_.Frame);
    const std::vector<SysMenuEntry> entries = fixed ? FixedSysMenu(window) : MirrorSystemMenu(ctx_.SystemMenu, window);
    for (const SysMenuEntry& entry : entries) {
        // Not owned as a component: the popup's own item tree frees its items, while owned items
        // would be freed after the popup's tree and reach back into a half-destroyed menu.
        auto* item = new tk::TMenuItem(nullptr);
        item->SetCaption(entry.Caption);
        item->SetTag(entry.Tag);
        item->SetImageIndex(entry.ImageIndex);
        item->SetEnabled(entry.Enabled);
        item->SetChecked(entry.Checked);
        item->SetShortCut(entry.ShortCut);
        const int tag = entry.Tag;
        if (fixed) item->OnClick = [this, tag](tk::TObject*) { RunFixedSysMenuAction(tag); };
        else
            item->OnClick = [this, tag](tk::TObject*) {
                PostMessageW(ctx_.Handle, WM_SYSCOMMAND, static_cast<WPARAM>(tag), 0);
            };
        sysMenuPopup_->Items()->Add(item);
    }
    // Measured and drawn by the skin like the form's own popups, whatever SkinControls says.
    if (ctx_.Skin != nullptr) SetPopupMenuOwnerDraw(sysMenuPopup_, true, *ctx_.Skin);
}

void TWinSkinForm::RunFixedSysMenuAction(int action) {
    switch (action) {
        case fsaRestore:
            Restore();
            return;
        case fsaMaximize:
            Maximize();
            return;
        case fsaMinimize:
            Minimize();
            return;
        case fsaClose:
            hoverTimer_->SetEnabled(false);
            PostMessageW(ctx_.Handle, WM_CLOSE, 0, 0);
            return;
        default:
            return;
    }
}

void TWinSkinForm::ShowSysMenu(POINT screenPoint) {
    const uint32_t now = GetTickCount();
    // Unsigned time arithmetic stays right across the tick counter's wrap.
    if (static_cast<uint32_t>(now - lastMenuClick_) > doubleClickTime_) {
        EnsureSkinManager().SetMenuKind(kMenuKindSystemMenu);
        lastMenuClick_ = now;
        BuildSysMenuPopup();
        sysMenuPopup_->Popup(screenPoint.x, screenPoint.y);
        return;
    }
    // The second click of a double click on the icon button.
    if (hotObject_ != nullptr) {
        hoverTimer_->SetEnabled(false);
        PostMessageW(ctx_.Handle, WM_CLOSE, 0, 0);
    }
}

}  // namespace skin
