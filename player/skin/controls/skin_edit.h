// TSkinEdit: an edit control whose sunken 3D border gives way to a flat one: one row of the
// skin's ButtonShadow and two white rows. An edit without a border is left as it is. A spin
// button living inside the edit (a child whose class is "msctls_updown32" or holds "spin" or
// "updown") gets one TSkinUpDown, made at the first paint that finds it; later paints find the
// skinner made and make no other.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinUpDown;

// Asks an edit skinner to paint the edit's client area on the DC in wParam (lParam must be the
// skin's marker value); the answer is the marker.
constexpr UINT SKIN_PAINTCLIENT = 0xBC4A;

class TSkinEdit : public TSkinControl {
    TK_CLASS(TSkinEdit)
public:
    explicit TSkinEdit(tk::TComponent* owner);
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    // The skinner of the spin button inside the edit, or none (yet). Owned like this skinner
    // (by the edit's owner) and listed by the form skinner; cleared when it goes.
    TSkinUpDown* SpinSkinner = nullptr;

protected:
    void Notification(tk::TComponent* component, tk::TOperation operation) override;

private:
    void SkinSpinButton();
    void PaintOutline(HDC dc);
};

// Whether a child window of this (lower-case) class is a spin button the edit skinner skins.
bool IsSpinButtonClass(const std::wstring& lowerClassName);

}  // namespace skin
