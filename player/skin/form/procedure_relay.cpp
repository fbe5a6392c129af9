/*
 * Puts a relay object between a window and its skinner, and between a toolkit control's WindowProc
 * and its target. Install makes a callable stub that leads to WindowEntry and swaps it in as the
 * window procedure, keeping the old one. HookControl does the same at the toolkit level through
 * FormEntry. Release empties both targets and unhooks each layer that still has the relay on top.
 * A layer covered by a later subclass keeps the relay, which then passes messages straight on. The
 * relay deletes itself once neither layer can still call it.
 */
#include "procedure_relay.h"

#include "form.h"
#include "object_instance.h"
#include "win_skin_form.h"

namespace skin {

ProcedureRelay* ProcedureRelay::Install(TWinSkinForm* skinner, HWND window, bool unicode) {
    // The window target is the skinner's SkinWndProc, bound to this skinner.
    return InstallFor(tk::MakeWndMethod<TWinSkinForm, &TWinSkinForm::SkinWndProc>(skinner), window, unicode);
}

ProcedureRelay* ProcedureRelay::InstallFor(const tk::TWndMethod& windowTarget, HWND window, bool unicode) {
    auto* relay = new ProcedureRelay(windowTarget, window, unicode);
    // The stub carries the relay as its self pointer. If the stub cannot be made, the relay is
    // freed before the window is touched, and the caller gets null.
    relay->instance_ = tk::MakeObjectInstance(relay, &ProcedureRelay::WindowEntry);
    if (relay->instance_ == nullptr) {
        delete relay;
        return nullptr;
    }
    const auto proc = reinterpret_cast<LONG_PTR>(relay->instance_);
    // SetWindowLongPtr returns the procedure it replaced. That procedure is kept both to pass
    // messages on and to restore it later.
    relay->oldWndProc_ = reinterpret_cast<WNDPROC>(unicode ? SetWindowLongPtrW(window, GWLP_WNDPROC, proc)
                                                           : SetWindowLongPtrA(window, GWLP_WNDPROC, proc));
    relay->windowInChain_ = true;
    return relay;
}

ProcedureRelay::~ProcedureRelay() {
    if (instance_ != nullptr) tk::FreeObjectInstance(instance_);
}

tk::TWndMethod ProcedureRelay::FormMethod() {
    tk::TWndMethod method;
    method.Data = this;
    method.Code = &ProcedureRelay::FormEntry;
    return method;
}

void ProcedureRelay::HookForm(tk::TCustomForm* form) {
    // A relay made by HookControlFor has no window target and so no skinner. Otherwise the window
    // target's Data is the skinner given to Install, and its FormWindowProc receives the form's
    // messages.
    if (windowTarget_.Data == nullptr) return;
    HookControl(form, tk::MakeWndMethod<TWinSkinForm, &TWinSkinForm::FormWindowProc>(
                          static_cast<TWinSkinForm*>(windowTarget_.Data)));
}

ProcedureRelay* ProcedureRelay::HookControlFor(const tk::TWndMethod& controlTarget, tk::TControl* control) {
    // This relay has no window and no window target, so windowInChain_ stays false. Release frees
    // it as soon as the control's WindowProc is back.
    auto* relay = new ProcedureRelay(tk::TWndMethod{}, nullptr, false);
    relay->HookControl(control, controlTarget);
    return relay;
}

void ProcedureRelay::HookControl(tk::TControl* control, const tk::TWndMethod& controlTarget) {
    controlTarget_ = controlTarget;
    form_ = control;
    // The previous WindowProc is saved before it is replaced, so FormEntry can pass messages to it
    // and Release can restore it.
    oldFormProc_ = control->WindowProc();
    control->SetWindowProc(FormMethod());
    formInChain_ = true;
}

bool ProcedureRelay::OnTopOfWindow() const {
    const LONG_PTR current =
        unicode_ ? GetWindowLongPtrW(window_, GWLP_WNDPROC) : GetWindowLongPtrA(window_, GWLP_WNDPROC);
    // A different current procedure means a later subclass sits above the stub, and restoring now
    // would cut it out of the chain.
    return current == reinterpret_cast<LONG_PTR>(instance_);
}

void ProcedureRelay::RestoreWindowProc() {
    const auto old = reinterpret_cast<LONG_PTR>(oldWndProc_);
    if (unicode_) SetWindowLongPtrW(window_, GWLP_WNDPROC, old);
    else SetWindowLongPtrA(window_, GWLP_WNDPROC, old);
    windowInChain_ = false;
}

void ProcedureRelay::Release() {
    // Emptying the targets first makes every later message take the pass-through branch in
    // WindowEntry and FormEntry.
    windowTarget_ = tk::TWndMethod{};
    controlTarget_ = tk::TWndMethod{};
    if (windowInChain_) {
        if (OnTopOfWindow()) {
            RestoreWindowProc();
        } else if (!IsWindow(window_)) {
            windowInChain_ = false;
        }
    }
    // The control's procedure is given back only while the relay is still its top. Otherwise
    // FormEntry keeps passing messages to oldFormProc_.
    if (formInChain_ && form_->WindowProc() == FormMethod()) {
        form_->SetWindowProc(oldFormProc_);
        formInChain_ = false;
    }
    form_ = nullptr;
    // The relay is deleted only when neither chain can still reach it. Otherwise it stays alive
    // for the chain that still holds it.
    if (!windowInChain_ && !formInChain_) delete this;
}

LRESULT __stdcall ProcedureRelay::WindowEntry(void* self, HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    auto* relay = static_cast<ProcedureRelay*>(self);
    if (relay->windowTarget_.Code != nullptr) {
        // The skinner may release (and so free) the relay while it handles the message.
        tk::TMessage message{msg, wparam, lparam, 0};
        const tk::TWndMethod target = relay->windowTarget_;
        // The answer goes back through message.Result; the relay itself is not read after the
        // call.
        target(message);
        return message.Result;
    }
    const WNDPROC old = relay->oldWndProc_;
    // depth_ counts pass-through calls in progress, since the old procedure can send messages back
    // into this window.
    ++relay->depth_;
    const LRESULT result = CallWindowProcA(old, window, msg, wparam, lparam);
    --relay->depth_;
    // Only the outermost call may free the relay: inner ones return into it.
    if (msg != WM_NCDESTROY && relay->depth_ == 0 && relay->windowInChain_ && relay->OnTopOfWindow()) {
        // The later subclass has let go: the relay can leave the chain now. As below, the stub
        // only jumped here, so freeing it is safe.
        relay->RestoreWindowProc();
        if (!relay->formInChain_) delete relay;
    } else if (msg == WM_NCDESTROY) {
        // Nobody calls this window's procedures any more. The stub only jumped here, so it
        // is not on the stack and can go.
        relay->windowInChain_ = false;
        if (!relay->formInChain_) delete relay;
    }
    return result;
}

void ProcedureRelay::FormEntry(void* self, tk::TMessage& message) {
    auto* relay = static_cast<ProcedureRelay*>(self);
    if (relay->controlTarget_.Code != nullptr) {
        const tk::TWndMethod target = relay->controlTarget_;
        target(message);
    } else {
        // Once released, messages go to the control's previous WindowProc unchanged.
        relay->oldFormProc_(message);
    }
}

}  // namespace skin
