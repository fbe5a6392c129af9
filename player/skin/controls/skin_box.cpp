/*
 * Skinner for box controls that takes its control from its owner, not from a parameter, and
 * registers with the form. When colouring is on, it makes the control paint its parent's
 * background and swaps the control's colour for the skin's ButtonFace; RestoreColor undoes both.
 * AfterDefault does nothing.
 */
#include "skin_box.h"

#include "control.h"
#include "skin_data.h"
#include "win_control.h"
#include "win_skin_form.h"

namespace skin {

TK_CLASS_INFO(TSkinBox, TSkinControl, {})

TSkinBox::TSkinBox(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinBox::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    // An owner that is not a control leaves the skinner unattached and not registered with the
    // form.
    Control = dynamic_cast<tk::TControl*>(Owner());
    if (Control == nullptr) return;
    SkinData = data;
    SkinForm = form;
    Canvas = canvas;
    ChangeColor = changeColor;
    // Only windowed controls give the skinner a handle; others leave Handle as it was.
    if (auto* windowed = dynamic_cast<tk::TWinControl*>(Control)) Handle = windowed->Handle();
    if (form != nullptr) form->AddSkinner(this);
    if (ChangeColor && data != nullptr) {
        SetParentBackground(true);
        // SavedColor is taken before the swap, so RestoreColor puts back the control's own colour.
        SavedColor = Control->Color();
        Control->SetColor(data->Colours.ButtonFace);
    }
}

void TSkinBox::RestoreColor() {
    if (!ChangeColor || Control == nullptr) return;
    SetParentBackground(false);
    Control->SetColor(SavedColor);
}

void TSkinBox::AfterDefault(tk::TMessage&) {}

}  // namespace skin
