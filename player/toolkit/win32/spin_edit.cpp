/*
 * Pairs an edit with a child TSpinButton. A press on the button records a direction, captures the
 * mouse, steps once and starts a timer that keeps stepping until release or capture loss. Each
 * step reads Value, adds direction times Increment and writes back through SetValue. Value is
 * re-parsed from the text on every read and clamped to MinValue..MaxValue when the bounds differ.
 */
#include "spin_edit.h"

#include <windowsx.h>

#include "published_properties.h"
#include "str_to_int.h"

namespace tk {
namespace {
// Used for the button's width, its position and the edit's right margin.
constexpr int kButtonWidth = 15;
constexpr UINT_PTR kRepeatTimer = 1;
}  // namespace

TK_CLASS_INFO(TSpinButton, TWinControl)
TK_CLASS_INFO(TSpinEdit, TCustomEdit, {
    PublishInteger<Self>(c, L"Value", &Self::Value, &Self::SetValue);
    PublishInteger<Self>(c, L"Increment", &Self::Increment, &Self::SetIncrement);
})

TSpinButton::TSpinButton(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, kButtonWidth, 21);
}

void TSpinButton::CreateParams(TCreateParams& params) {
    TWinControl::CreateParams(params);
    params.Style &= ~(WS_TABSTOP | 0x40u);  // not a tab stop; bit 0x40 stays clear (vertical halves)
}

void TSpinButton::PaintWindow(HDC dc) {
    RECT r = ClientRect();
    // The top half draws the up arrow and the bottom half the down arrow. Example: height 17
    // splits at 8, giving 0..8 and 8..17.
    RECT up{0, 0, r.right, r.bottom / 2}, down{0, r.bottom / 2, r.right, r.bottom};
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | (direction_ > 0 ? DFCS_PUSHED : 0));
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | (direction_ < 0 ? DFCS_PUSHED : 0));
}

void TSpinButton::Step() {
    // Example: value 5, increment 2, direction -1 gives SetValue(3), which is then clamped.
    if (edit_ != nullptr && direction_ != 0) edit_->SetValue(edit_->Value() + direction_ * edit_->Increment());
}

void TSpinButton::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            // A press above the middle steps up, below it steps down; with a client height of 17,
            // y < 8 is up.
            direction_ = GET_Y_LPARAM(message.LParam) < ClientHeight() / 2 ? 1 : -1;
            SetCapture(Handle());
            Step();
            SetTimer(Handle(), kRepeatTimer, 400, nullptr);
            Invalidate();
            message.Result = 0;
            return;
        case WM_TIMER:
            if (message.WParam == kRepeatTimer) {
                // The first tick comes after 400 ms; each tick then resets the same timer to 100
                // ms.
                SetTimer(Handle(), kRepeatTimer, 100, nullptr);
                Step();
                message.Result = 0;
                return;
            }
            break;
        case WM_LBUTTONUP:
        case WM_CAPTURECHANGED:
            if (direction_ != 0) {
                direction_ = 0;
                KillTimer(Handle(), kRepeatTimer);
                // After WM_CAPTURECHANGED the capture is already gone, so it is released only on
                // button up. The direction_ check makes the WM_CAPTURECHANGED caused by
                // ReleaseCapture a no-op.
                if (message.Msg == WM_LBUTTONUP) ReleaseCapture();
                Invalidate();
            }
            break;
        default:
            break;
    }
    TWinControl::Dispatch(message);
}

TSpinEdit::TSpinEdit(TComponent* owner) : TCustomEdit(owner), button_(new TSpinButton(this)) {
    button_->SetEdit(this);
    button_->SetParent(this);
    // The text starts as "0".
    TCustomEdit::SetText(L"0");
    BoundsChanged();
}

void TSpinEdit::CreateParams(TCreateParams& params) {
    TCustomEdit::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TSpinEdit::AfterCreateHandle() {
    // The right margin keeps typed text from running under the button.
    SendMessageW(Handle(), EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kButtonWidth));
}

void TSpinEdit::BoundsChanged() {
    // Subtracts 4 for the 2-pixel client edge on each side. Example: height 21 gives a 17-pixel
    // button at x = Width() - 19.
    int inner = Height() - 4;  // inside the client edge
    if (button_ != nullptr) button_->SetBounds(Width() - 4 - kButtonWidth, 0, kButtonWidth, inner > 0 ? inner : 0);
}

int TSpinEdit::Clamp(int value) const {
    // Equal bounds (both 0 by default) turn clamping off. Example: with 1..10, 15 gives 10 and -3
    // gives 1.
    if (minValue_ == maxValue_) return value;
    if (value < minValue_) return minValue_;
    if (value > maxValue_) return maxValue_;
    return value;
}

int TSpinEdit::Value() const {
    // Text that does not parse reads as minValue_, which is then clamped.
    return Clamp(StrToIntDef(Text(), minValue_));
}

void TSpinEdit::SetValue(int value) {
    SetText(std::to_wstring(Clamp(value)));
}

void TSpinEdit::WndProc(TMessage& message) {
    // Only WM_CHAR is dropped, so key messages such as WM_KEYDOWN still reach the edit.
    if (message.Msg == WM_CHAR && !editorEnabled_) {
        message.Result = 0;  // typing is ignored; the buttons change the value
        return;
    }
    TCustomEdit::WndProc(message);
}

}  // namespace tk
