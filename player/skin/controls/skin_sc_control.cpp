#include "skin_sc_control.h"

#include "control.h"
#include "messages.h"
#include "w_scrollbar.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinScControl, TSkinControl, {})

TSkinScControl::TSkinScControl(tk::TComponent* owner) : TSkinControl(owner) {}

TSkinScControl::~TSkinScControl() {
    delete Panel;
    Panel = nullptr;
}

void TSkinScControl::AttachControl(TWinSkinForm* form, TSkinData* data, bool, tk::TCanvas* canvas) {
    if (Attached) return;
    auto* control = dynamic_cast<tk::TControl*>(Owner());
    if (control == nullptr || data == nullptr) return;
    // The base hooks the control; its colour stays the control's own.
    TSkinControl::AttachControl(form, data, false, canvas);
    if (!Attached) return;
    Panel = new TWScrollbar(this);
    Panel->SetShowHint(control->ShowHint());
    Panel->SetHint(control->Hint());
    Panel->AttachBar(this, control, bkControl);
    Panel->FollowEnabled(control);
    if (!control->Visible()) Panel->HidePanel();
}

void TSkinScControl::RestoreColor() {
    TSkinControl::RestoreColor();
    if (State != scWindowDestroyed) {
        delete Panel;
        Panel = nullptr;
    } else if (Panel != nullptr) {
        // The control's window is gone; its panel, a child of the parent, must not stay over the place.
        Panel->HidePanel();
    }
}

void TSkinScControl::PlacePanel() {
    if (Panel != nullptr) Panel->Place(Handle);
}

void TSkinScControl::AfterDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_WINDOWPOSCHANGED:
            PlacePanel();
            return;
        case WM_NCPAINT:
            // The control may have made its window anew.
            if (auto* windowed = dynamic_cast<tk::TWinControl*>(Control);
                windowed != nullptr && windowed->HandleAllocated())
                Handle = windowed->Handle();
            PlacePanel();
            return;
        case SBM_SETSCROLLINFO:
        // The scroll the control's parent reflects back, either way the bar runs.
        case tk::CN_VSCROLL:
        case tk::CN_HSCROLL:
            if (Panel != nullptr) Panel->Repaint();
            return;
        case tk::CM_ENABLEDCHANGED:
            if (Panel != nullptr) Panel->FollowEnabled(Control);
            return;
        case tk::CM_VISIBLECHANGED:
            if (Control != nullptr && !Control->Visible()) {
                if (Panel != nullptr) Panel->HidePanel();
            } else {
                PlacePanel();
            }
            return;
        default:
            TSkinControl::AfterDefault(message);
            return;
    }
}

void TSkinScControl::PaintSkin(HDC, const RECT&) {
    if (Panel != nullptr) Panel->Repaint();
}

}  // namespace skin
