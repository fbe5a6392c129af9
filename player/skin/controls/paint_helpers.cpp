/*
 * Shared message handling for control skinners: a WM_PAINT handler that gives PaintSkin a
 * window-sized rectangle at the origin, a WM_ERASEBKGND handler that paints what the parent shows,
 * and a test that adds right-to-left reading to DrawText flags.
 */
#include "paint_helpers.h"

#include "control.h"
#include "parent_background.h"
#include "published_properties.h"
#include "skin_control.h"

namespace skin {

void PaintByWmPaint(TSkinControl& skinner, tk::TMessage& message) {
    PAINTSTRUCT ps{};
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    // A DC in wParam is used as given, so BeginPaint and EndPaint are paired only when wParam is
    // 0.
    const bool began = dc == nullptr;
    if (began) dc = BeginPaint(skinner.Handle, &ps);
    RECT rect{};
    if (dc != nullptr && GetWindowRect(skinner.Handle, &rect)) {
        skinner.WindowRect = rect;
        // WindowRect keeps screen coordinates; PaintSkin gets the same size moved to (0, 0), so
        // (300, 200, 380, 225) becomes (0, 0, 80, 25).
        OffsetRect(&rect, -rect.left, -rect.top);
        skinner.PaintSkin(dc, rect);
    }
    if (began) EndPaint(skinner.Handle, &ps);
    message.Result = 0;
}

void EraseWithParent(TSkinControl& skinner, tk::TMessage& message) {
    HDC dc = reinterpret_cast<HDC>(message.WParam);
    if (dc != nullptr) {
        if (skinner.Control != nullptr) {
            PaintParentBackground(*skinner.Control, dc);
        } else {
            RECT client{};
            GetClientRect(skinner.Handle, &client);
            skinner.FillParentColor(dc, client);
        }
    }
    // The erase reports 1 even when wParam held no DC and nothing was painted.
    message.Result = 1;
}

bool IsRightToLeft(tk::TObject* object) {
    return object != nullptr && tk::GetEnumPropByName(object, L"BiDiMode") == L"bdRightToLeft";
}

UINT AddRtlReading(const TSkinControl& skinner, UINT flags) {
    if (IsRightToLeft(skinner.Control) || IsRightToLeft(skinner.HelperControl)) flags |= DT_RTLREADING;
    return flags;
}

}  // namespace skin
