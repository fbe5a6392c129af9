// TSkinBox: panel-like controls only wear the skin's ButtonFace colour; their window procedure
// is not hooked (Attached stays false) and the colour goes back when the form is unskinned.
#pragma once

#include "skin_control.h"

namespace skin {

class TSkinBox : public TSkinControl {
    TK_CLASS(TSkinBox)
public:
    explicit TSkinBox(tk::TComponent* owner);
    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void AfterDefault(tk::TMessage& message) override;
};

}  // namespace skin
