// TSkinBoxH: a dialog inside a window, or a tool bar, takes the skin's ButtonFace: its background
// is erased in that colour, and its static texts are drawn on the skin's background brush.
#pragma once

#include "skin_control.h"

namespace skin {

class TSkinBoxH : public TSkinControl {
    TK_CLASS(TSkinBoxH)
public:
    explicit TSkinBoxH(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
};

}  // namespace skin
