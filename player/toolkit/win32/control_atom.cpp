/*
 * Tags each windowed control's window with a property that points back to its TWinControl object,
 * keyed by a process-wide global atom.
 */
#include "control_atom.h"

#include "control_atom_name.h"

namespace tk {

ATOM ControlAtom() {
    // The function-local static adds the atom once, on the first call.
    static ATOM atom = GlobalAddAtomA(
        ControlAtomName(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)), GetCurrentThreadId()).c_str());
    return atom;
}

void AttachControl(HWND window, TWinControl* control) {
    SetPropA(window, MAKEINTATOM(ControlAtom()), reinterpret_cast<HANDLE>(control));
}

void DetachControl(HWND window) {
    RemovePropA(window, MAKEINTATOM(ControlAtom()));
}

TWinControl* AttachedControl(HWND window) {
    if (window == nullptr) return nullptr;
    return reinterpret_cast<TWinControl*>(GetPropA(window, MAKEINTATOM(ControlAtom())));
}

}  // namespace tk
