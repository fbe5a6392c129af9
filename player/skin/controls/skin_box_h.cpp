/*
 * Paints this box's background in the skin colour and makes the static texts it hosts draw over
 * the skin's background brush. Every other message goes to the base skinner. Returning false keeps
 * the default procedure from handling the message again.
 */
#include "skin_box_h.h"

#include "skin_data.h"

namespace skin {

TK_CLASS_INFO(TSkinBoxH, TSkinControl, {})

TSkinBoxH::TSkinBoxH(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinBoxH::BeforeDefault(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_ERASEBKGND: {
            RECT rect{};
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            if (dc != nullptr && GetWindowRect(Handle, &rect)) {
                // GetWindowRect gives screen coordinates, and the erase DC starts at the window's
                // corner. A window at (100,50)-(300,90) therefore becomes (0,0)-(200,40).
                OffsetRect(&rect, -rect.left, -rect.top);
                FillSkinColor(dc, rect);
            }
            message.Result = 0;
            return false;
        }
        case WM_CTLCOLORSTATIC:
            // The default procedure runs first and sets up the child's DC. Only then is its result
            // replaced with the skin brush. Without a brush, the default result stands.
            CallDefault(message);
            if (SkinData != nullptr && SkinData->BackgroundBrush != nullptr) {
                // The text cell would otherwise keep the system face colour around the letters.
                SetBkMode(reinterpret_cast<HDC>(message.WParam), TRANSPARENT);
                message.Result = reinterpret_cast<LRESULT>(SkinData->BackgroundBrush);
            }
            return false;
        default:
            return TSkinControl::BeforeDefault(message);
    }
}

}  // namespace skin
