// The window procedure and the form's WindowProc a skinner puts in front of a window. Both
// point at this relay, not at the skinner, so they can be given back in any order: when someone
// subclassed the window (or hooked the form) after the skinner, the relay cannot be taken out of
// the chain; it then stays behind and passes every message straight on. It leaves the window's
// chain with the first message after the later subclass let go, or with the window's last
// message, and frees itself then.
#pragma once

#include <windows.h>

#include "messages.h"

namespace tk {
class TControl;
class TCustomForm;
}  // namespace tk

namespace skin {

class TWinSkinForm;

class ProcedureRelay {
public:
    // Replaces the window's procedure (W or A set by unicode); null when no instance can be made.
    static ProcedureRelay* Install(TWinSkinForm* skinner, HWND window, bool unicode);
    // Puts the relay in front of the form's WindowProc.
    void HookForm(tk::TCustomForm* form);
    // The same for any object's procedures (the control skinners): the window's messages go to
    // windowTarget, a hooked control's WindowProc messages to controlTarget.
    static ProcedureRelay* InstallFor(const tk::TWndMethod& windowTarget, HWND window, bool unicode);
    static ProcedureRelay* HookControlFor(const tk::TWndMethod& controlTarget, tk::TControl* control);

    WNDPROC OldWndProc() const { return oldWndProc_; }
    const tk::TWndMethod& OldFormProc() const { return oldFormProc_; }
    WNDPROC Instance() const { return instance_; }
    tk::TWndMethod FormMethod();

    // The hooked control is being destroyed: nobody calls its WindowProc any more, and it must
    // not be touched. Call before Release.
    void ForgetControl() {
        form_ = nullptr;
        formInChain_ = false;
    }
    // The skinner lets go: each procedure still on top of its chain gets its predecessor back.
    // The relay frees itself at once when both were on top; the pointer is then dead.
    void Release();

private:
    ProcedureRelay(const tk::TWndMethod& windowTarget, HWND window, bool unicode)
        : windowTarget_(windowTarget), window_(window), unicode_(unicode) {}
    ~ProcedureRelay();
    void HookControl(tk::TControl* control, const tk::TWndMethod& controlTarget);
    bool OnTopOfWindow() const;
    void RestoreWindowProc();

    static LRESULT __stdcall WindowEntry(void* self, HWND window, UINT msg, WPARAM wparam, LPARAM lparam);
    static void FormEntry(void* self, tk::TMessage& message);

    tk::TWndMethod windowTarget_;  // the skinner's procedures; both empty once released
    tk::TWndMethod controlTarget_;
    HWND window_;
    bool unicode_;
    WNDPROC instance_ = nullptr;
    WNDPROC oldWndProc_ = nullptr;
    tk::TControl* form_ = nullptr;
    tk::TWndMethod oldFormProc_;
    bool windowInChain_ = false;  // others may still call instance_
    bool formInChain_ = false;    // others may still call FormEntry
    int depth_ = 0;               // released calls of WindowEntry in progress
};

}  // namespace skin
