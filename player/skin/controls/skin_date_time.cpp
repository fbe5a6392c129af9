/*
 * Implements the date-time picker skinner and its arrow button. AttachControl attaches as any
 * skinner, then, for a windowed picker with a handle, creates a TArrowButton owned by the skinner
 * and places it over the picker's drop-down button. The button paints itself from the skin's
 * ComboxArrow strip and follows mouse enter and leave for its hot look. It turns its own clicks
 * into a press and release posted to the picker. The skinner itself draws only the flat outline
 * after each non-client paint and shows or hides the button as skinning is switched on or off.
 */
#include "skin_date_time.h"

#include <windowsx.h>

#include <algorithm>

#include "skin_data.h"
#include "win_control.h"

namespace skin {

TK_CLASS_INFO(TArrowButton, tk::TCustomControl, {})
TK_CLASS_INFO(TSkinDateTime, TSkinControl, {})

// ---- TArrowButton -----------------------------------------------------------------------------

TArrowButton::TArrowButton(tk::TComponent* owner) : tk::TCustomControl(owner) {
    ButtonSize = GetSystemMetrics(SM_CXHSCROLL);
    SetTabStop(false);
}

void TArrowButton::AttachTo(TSkinDateTime* skinner, tk::TWinControl* picker) {
    Skinner = skinner;
    Picker = picker;
    PickerWindow = picker != nullptr ? picker->Handle() : nullptr;
    if (PickerWindow == nullptr) return;
    SetParentWindow(PickerWindow);
    const bool left = (GetWindowLongW(PickerWindow, GWL_EXSTYLE) & WS_EX_LEFTSCROLLBAR) != 0;
    // The button is ButtonSize square plus one row. On a picker 120 wide with ButtonSize 17, it
    // sits at x 99 (120 - 17 - 4), or at x 2 when the picker lays out right to left.
    SetBounds(left ? 2 : picker->Width() - ButtonSize - 4, 0, ButtonSize, ButtonSize + 1);
    // WS_CLIPCHILDREN keeps the picker's own painting from covering its child button.
    SetWindowLongW(PickerWindow, GWL_STYLE, GetWindowLongW(PickerWindow, GWL_STYLE) | WS_CLIPCHILDREN);
    HandleNeeded();
}

// A disabled picker's arrow never turns hot; leaving always ends the hot look, so a picker
// disabled under the mouse does not keep it.
void TArrowButton::SetHot(bool hot) {
    if (hot && (PickerWindow == nullptr || !IsWindowEnabled(PickerWindow))) return;
    Hot = hot;
    Invalidate();
}

void TArrowButton::Dispatch(tk::TMessage& message) {
    switch (message.Msg) {
        case tk::CM_MOUSEENTER:
            SetHot(true);
            break;
        case tk::CM_MOUSELEAVE:
            SetHot(false);
            break;
        case WM_LBUTTONDOWN: {
            tk::TCustomControl::Dispatch(message);
            if (PickerWindow == nullptr) return;
            // A click on the picker's own drop-down button, in the picker's client coordinates.
            const LPARAM point =
                MAKELPARAM(GET_X_LPARAM(message.LParam) + Left(), GET_Y_LPARAM(message.LParam) + Top());
            PostMessageW(PickerWindow, WM_LBUTTONDOWN, message.WParam, point);
            PostMessageW(PickerWindow, WM_LBUTTONUP, message.WParam, point);
            Invalidate();
            return;
        }
        case WM_LBUTTONUP:
            tk::TCustomControl::Dispatch(message);
            // Focus goes back to the picker on release, so the button (not a tab stop) never keeps
            // it.
            if (PickerWindow != nullptr) ::SetFocus(PickerWindow);
            return;
        default:
            break;
    }
    tk::TCustomControl::Dispatch(message);
}

void TArrowButton::Paint() {
    HDC dc = Canvas()->Handle();
    if (dc == nullptr || Skinner == nullptr || Skinner->SkinData == nullptr) return;
    TSkinData& data = *Skinner->SkinData;
    const RECT client{0, 0, ClientWidth(), ClientHeight()};
    TSkinControl::FillColor(dc, client, data.Colours.ButtonFace);
    TDataSkinObject* arrow = data.ComboxArrow.get();
    if (arrow == nullptr || arrow->Image.Empty()) return;
    // frames is at least 1, so the division is defined. The wanted frame is clamped: a hot button
    // on a 2-frame strip shows frame 2. A 68-wide, 4-frame strip gives frames 17 wide, with frame
    // 4 read from x 51.
    const int frames = std::max(arrow->Frame, 1);
    const int frame = std::min(Hot ? 4 : 1, frames);
    const int frameWidth = arrow->Image.Width() / frames;
    if (frameWidth <= 0) return;
    // The chosen frame is stretched over the button's whole client area.
    StretchBlt(dc, 0, 0, client.right, client.bottom, arrow->Image.Canvas().Handle(), (frame - 1) * frameWidth, 0,
               frameWidth, arrow->Image.Height(), SRCCOPY);
}

// ---- TSkinDateTime ----------------------------------------------------------------------------

TSkinDateTime::TSkinDateTime(tk::TComponent* owner) : TSkinControl(owner) {}

void TSkinDateTime::Notification(tk::TComponent* component, tk::TOperation operation) {
    TSkinControl::Notification(component, operation);
    // Clearing the pointer keeps the skinner from reaching a button that has been freed.
    if (operation == tk::TOperation::opRemove && component == ArrowButton) ArrowButton = nullptr;
}

void TSkinDateTime::AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) {
    if (Attached) return;
    TSkinControl::AttachControl(form, data, changeColor, canvas);
    auto* picker = dynamic_cast<tk::TWinControl*>(Control);
    // A non-windowed control, or one without a handle, gets no arrow button.
    if (picker == nullptr || Handle == nullptr) return;
    ArrowButton = new TArrowButton(this);
    ArrowButton->AttachTo(this, picker);
}

void TSkinDateTime::SkinActiveChanged() {
    if (ArrowButton != nullptr) ArrowButton->SetVisible(SkinActive);
}

void TSkinDateTime::AfterDefault(tk::TMessage& message) {
    if (message.Msg == WM_NCPAINT) {
        // The system has just drawn the sunken edge again; a frame-only repaint brings no WM_PAINT.
        PaintFrame(nullptr);
        return;
    }
    TSkinControl::AfterDefault(message);
}

void TSkinDateTime::PaintSkin(HDC dc, const RECT& rect) {
    if (SkinData == nullptr || Handle == nullptr) return;
    RECT client{};
    GetClientRect(Handle, &client);
    // Without a border the picker is left as it is.
    if (client.right == rect.right - rect.left || client.bottom == rect.bottom - rect.top) return;
    // One white row inside the shadow row.
    FrameFlatOutline(dc, rect, 1);
}

}  // namespace skin
