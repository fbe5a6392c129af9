/*
 * Paints a windowless control when its parent sends WM_PAINT with a DC in wParam. The canvas is
 * bound to that DC for the call only, then rebound to the DC it had before.
 */
#include "graphic_control.h"

namespace tk {

TK_CLASS_INFO(TGraphicControl, TControl)

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner) {}

void TGraphicControl::Dispatch(TMessage& message) {
    if (message.Msg == WM_PAINT && message.WParam != 0) {
        HDC previous = canvas_.Handle();
        canvas_.SetHandle(reinterpret_cast<HDC>(message.WParam));
        // The font is refreshed on every paint, so the effective font at paint time is used.
        canvas_.Font().Assign(EffectiveFont());
        Paint();
        canvas_.SetHandle(previous);
        message.Result = 0;
        return;
    }
    TControl::Dispatch(message);
}

}  // namespace tk
