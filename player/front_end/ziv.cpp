#include "ziv.h"

namespace zentavo {
namespace {
// 441 x 387 pixels at 96 dpi, in 0.01 mm.
const SIZEL kInitialExtent = {11668, 10239};
}  // namespace

TK_CLASS_INFO(TZIV, tk::TOleControl)

TZIV::TZIV(tk::TComponent* owner) : TOleControl(owner, ziv::kClassId, ziv::kEventsId, kInitialExtent) {
    SetBounds(0, 0, 441, 387);
}

void TZIV::InvokeEvent(DISPID id, DISPPARAMS* params) {
    switch (id) {
        case ziv::kOnStateChange:
            if (OnStateChange) OnStateChange(this, tk::EventIntegerArgument(params, 0, 0));
            break;
        case ziv::kOnClosePlayer:
            if (OnClosePlayer) OnClosePlayer(this);
            break;
        default:
            break;  // the control's other events are not handled
    }
}

}  // namespace zentavo
