// TSkinDateTime: a date-time picker with the flat frame of the skinned edits (one row of the
// skin's ButtonShadow, one white) and its drop-down button covered by a TArrowButton drawn from
// the skin's "ComboxArrow" strip (frame 1 normal, 4 under the mouse). A click on the arrow
// button is handed to the picker as a click on its own drop-down button, so the picker opens its
// calendar itself; the focus then goes (back) to the picker.
//
// The arrow button is a child window of the picker, owned by the skinner and freed with it.
// GUI thread only.
#pragma once

#include <windows.h>

#include "custom_control.h"
#include "skin_control.h"

namespace skin {

class TSkinDateTime;

class TArrowButton : public tk::TCustomControl {
    TK_CLASS(TArrowButton)
public:
    explicit TArrowButton(tk::TComponent* owner);

    // Puts the button over the picker's drop-down button (a child of the picker's window) and
    // keeps the picker from painting over it.
    void AttachTo(TSkinDateTime* skinner, tk::TWinControl* picker);

    TSkinDateTime* Skinner = nullptr;
    tk::TWinControl* Picker = nullptr;
    HWND PickerWindow = nullptr;
    int ButtonSize = 0;  // SM_CXHSCROLL when made
    bool Hot = false;

protected:
    void Paint() override;
    void Dispatch(tk::TMessage& message) override;

private:
    void SetHot(bool hot);
};

class TSkinDateTime : public TSkinControl {
    TK_CLASS(TSkinDateTime)
public:
    explicit TSkinDateTime(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
    // With skinning switched off the arrow button hides and the picker's own button shows.
    void SkinActiveChanged() override;

    TArrowButton* ArrowButton = nullptr;  // owned by this skinner

protected:
    void Notification(tk::TComponent* component, tk::TOperation operation) override;
};

}  // namespace skin
