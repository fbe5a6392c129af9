// The hook in front of the toolkit form's WindowProc: the caption text, re-colouring, the menu
// bar's accelerators and the engine's queries reach the form here, before its own handling.
#include "application.h"
#include "form.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {

void TWinSkinForm::FormWindowProc(tk::TMessage& message) {
    accelHandled_ = false;
    switch (message.Msg) {
        case WM_SETTEXT:
            HandleSetText(message);
            return;
        case SKIN_RECOLOR:
            Recolor();
            ncHandled_ = true;
            return;
        case tk::CM_DIALOGKEY:
            HandleDialogKey(message);
            return;
        case SKIN_FRAMEREGION:
            if (message.LParam != kSkinMagic) return;  // not ours: swallowed, as it always was
            if (message.WParam != 0) {
                tk::TMessage paint{WM_NCPAINT, message.WParam, 0, 0};
                HandleNCPaint(ctx_, paint, [this](tk::TMessage& m) { CallDefault(m); });
            }
            message.Result = kSkinMagic;
            return;
        case SKIN_PRESENT:
            message.Result = message.LParam == kSkinMagic ? kSkinMagic : 1;
            return;
        default:
            oldFormProc_(message);
            return;
    }
}

// The system paints the native caption as soon as it stores the text; with redrawing off it
// cannot, and the skinned caption is repainted after. No messages are pumped here: whatever
// ran in between could free the form or this skinner under the handler.
void TWinSkinForm::HandleSetText(tk::TMessage& message) {
    HWND window = ctx_.Handle;
    if (!IsWindowVisible(window)) {
        oldFormProc_(message);
        return;
    }
    if (ctx_.IsUnicode || ctx_.Frame.IsMdiChild()) {
        oldFormProc_(message);
    } else {
        SendMessageA(window, WM_SETREDRAW, FALSE, 0);
        oldFormProc_(message);
        SendMessageA(window, WM_SETREDRAW, TRUE, 0);
    }
    // A maximized MDI child's title shows in its frame's caption: the frame is redrawn too.
    if (ctx_.Frame.WindowState == wsMaximized)
        if (HWND client = EnsureSkinManager().MdiClientWindow())
            PostMessageW(client, SKIN_REDRAW, reinterpret_cast<WPARAM>(window), 0);
    if (ctx_.Frame.WindowState == wsMinimized) PaintNonClient(ctx_, nullptr);
    else FrameChanged();
    accelHandled_ = true;
}

// Alt+letter opens the menu-bar item with that accelerator when the form itself has no use
// for the key. A secondary form that is not modal passes the key on, so the main form's bar
// answers Alt+letter there too.
void TWinSkinForm::HandleDialogKey(tk::TMessage& message) {
    oldFormProc_(message);
    if (message.Result != 0) return;
    const bool altOnly =
        (message.LParam & (1 << 29)) != 0 && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0;
    TMenuBtn* item = ctx_.MenuBar != nullptr && altOnly
                         ? ctx_.MenuBar->FindByAccelerator(static_cast<wchar_t>(message.WParam))
                         : nullptr;
    if (item != nullptr) {
        ctx_.MenuBar->SwitchTo(*item);
        message.Result = 1;
        accelHandled_ = true;
        return;
    }
    message.Result = PassDialogKeyOn(message) ? 1 : 0;
}

// An MDI child asks its frame (the top-level window it lives in), any other form the main form.
bool TWinSkinForm::PassDialogKeyOn(const tk::TMessage& message) const {
    if (ctx_.Frame.IsMdiChild()) {
        HWND frame = GetAncestor(ctx_.Handle, GA_ROOT);
        return frame != nullptr && frame != ctx_.Handle &&
               SendMessageW(frame, tk::CM_DIALOGKEY, message.WParam, message.LParam) != 0;
    }
    tk::TCustomForm* main = tk::Application->MainForm();
    if (form_ == nullptr || main == nullptr || main == form_ || !main->HandleAllocated()) return false;
    if ((form_->FormState() & tk::fsModal) != 0) return false;
    return SendMessageW(main->Handle(), tk::CM_DIALOGKEY, message.WParam, message.LParam) != 0;
}

}  // namespace skin
