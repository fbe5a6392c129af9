// What the test-only controls over the system's window classes share: a windowed toolkit control
// that superclasses one system class (a common control, "ScrollBar", "ComboBox", ...) with the
// window styles it always has; a control whose styles depend on its properties adds them in its
// own CreateParams. It is no class of the toolkit's registry: each control over it names
// tk::TWinControl as its parent there, as before, so the skin engine sees the same class chain.
#pragma once

#include <windows.h>

#include "messages.h"
#include "win_control.h"

namespace skin::testing {

class TSystemControl : public tk::TWinControl {
protected:
    // style is added to the toolkit's window styles, withoutStyle taken from them.
    TSystemControl(tk::TComponent* owner, const char* systemClass, DWORD style = 0, DWORD withoutStyle = 0)
        : tk::TWinControl(owner), systemClass_(systemClass), style_(style), withoutStyle_(withoutStyle) {}

    void CreateParams(tk::TCreateParams& params) override {
        tk::TWinControl::CreateParams(params);
        params.SystemClass = systemClass_;
        params.Style &= ~withoutStyle_;
        params.Style |= style_;
    }

    // The window's notification `code`, reflected to it by its parent.
    static bool IsNotification(const tk::TMessage& message, UINT code) {
        return message.Msg == tk::CN_NOTIFY && message.LParam != 0 &&
               reinterpret_cast<const NMHDR*>(message.LParam)->code == code;
    }

private:
    const char* systemClass_;
    DWORD style_, withoutStyle_;
};

}  // namespace skin::testing
