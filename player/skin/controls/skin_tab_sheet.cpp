/*
 * Paints a page of a page control in the skin's colour and keeps the page's graphic controls
 * visible on top of it.
 */
#include "skin_tab_sheet.h"

#include "paint_helpers.h"
#include "skin_data.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TSkinTabSheet, TSkinControl, {})

TSkinTabSheet::TSkinTabSheet(tk::TComponent* owner) : TSkinControl(owner) {}

bool TSkinTabSheet::BeforeDefault(tk::TMessage& message) {
    // The base handler gets the first say, and a message it handles goes no further.
    if (!TSkinControl::BeforeDefault(message)) return false;
    switch (message.Msg) {
        case WM_PAINT:
        // Printing into a given DC is painted the same way as WM_PAINT.
        case WM_PRINTCLIENT:
            PaintByWmPaint(*this, message);
            return false;
        case WM_ERASEBKGND: {
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            if (dc != nullptr && SkinData != nullptr && SkinData->BackgroundBrush != nullptr) {
                RECT client{};
                GetClientRect(Handle, &client);
                FillRect(dc, &client, SkinData->BackgroundBrush);
            }
            // Reported as erased even without a DC or background brush, so the system never erases
            // the page.
            message.Result = 1;
            return false;
        }
        default:
            return true;
    }
}

void TSkinTabSheet::PaintSkin(HDC dc, const RECT& rect) {
    FillSkinColor(dc, rect);
    if (auto* page = dynamic_cast<tk::TWinControl*>(Control)) page->PaintControls(dc, nullptr);
}

}  // namespace skin
