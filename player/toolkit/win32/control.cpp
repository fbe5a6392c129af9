/*
 * Implements the base of every visual control: bounds held within size constraints, alignment and
 * anchor bookkeeping handed to the parent, and font and reading order inherited along the parent
 * chain. Perform packs a message and runs it through the replaceable window procedure, whose
 * default is WndProc. WndProc turns mouse messages into MouseDown, Click and OnDblClick, then
 * always calls Dispatch, which the base passes to DefaultHandler. Controls without their own
 * window repaint by invalidating their bounds in the parent's window.
 */
#include "control.h"

#include <windowsx.h>

#include "menus.h"
#include "property_setter.h"
#include "published_properties.h"
#include "win_control.h"

namespace tk {

// Publishes these properties by name with their getters and setters; BiDiMode is published with
// its enumerator names in declaration order.
TK_CLASS_INFO(TControl, TComponent, {
    PublishBool<Self>(c, L"Visible", &Self::Visible, &Self::SetVisible);
    PublishBool<Self>(c, L"Enabled", &Self::Enabled, &Self::SetEnabled);
    PublishInteger<Self>(c, L"Left", &Self::Left, &Self::SetLeft);
    PublishInteger<Self>(c, L"Top", &Self::Top, &Self::SetTop);
    PublishInteger<Self>(c, L"Width", &Self::Width, &Self::SetWidth);
    PublishInteger<Self>(c, L"Height", &Self::Height, &Self::SetHeight);
    PublishString<Self>(c, L"Hint", &Self::Hint, &Self::SetHint);
    PublishInteger<Self>(c, L"Tag", &Self::Tag, &Self::SetTag);
    PublishEnum<Self, TBiDiMode>(
        c, L"BiDiMode", {L"bdLeftToRight", L"bdRightToLeft", L"bdRightToLeftNoAlign", L"bdRightToLeftReadingOnly"},
        &Self::BiDiMode, &Self::SetBiDiMode);
    PublishBool<Self>(c, L"ParentBiDiMode", &Self::ParentBiDiMode, &Self::SetParentBiDiMode);
})

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
    // Until SetWindowProc replaces it, every Perform reaches the virtual WndProc through
    // WndProcEntry.
    windowProc_ = DefaultWindowProc();
}

TControl::~TControl() {
    // The control is marked as being destroyed before the parent is told to drop it.
    BeginDestroy();
    if (parent_ != nullptr) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* parent) {
    if (parent == parent_) return;
    if (parent_ != nullptr) parent_->RemoveControl(this);
    if (parent != nullptr) parent->InsertControl(this);
}

// A zero constraint means no limit. Minimums apply before maximums, so with MinWidth 50 and
// MaxWidth 40 a width of 10 ends as 40, and a width of 500 under MaxWidth 400 becomes 400.
void TControl::SetBounds(int left, int top, int width, int height) {
    if (width < 0) width = 0;
    if (height < 0) height = 0;
    if (constraints_.MinWidth > 0 && width < constraints_.MinWidth) width = constraints_.MinWidth;
    if (constraints_.MinHeight > 0 && height < constraints_.MinHeight) height = constraints_.MinHeight;
    if (constraints_.MaxWidth > 0 && width > constraints_.MaxWidth) width = constraints_.MaxWidth;
    if (constraints_.MaxHeight > 0 && height > constraints_.MaxHeight) height = constraints_.MaxHeight;
    bool changed = left != left_ || top != top_ || width != width_ || height != height_;
    // Invalidating before the fields change repaints the area the control leaves; the call after
    // the change repaints the area where it lands.
    if (changed && !IsWindowed() && parent_ != nullptr) Invalidate();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (!changed) return;
    // Gaps are not re-recorded while the parent is aligning, so moves made by the parent's own
    // layout pass keep the gaps recorded before it.
    if (parent_ != nullptr && !parent_->Aligning()) RememberAnchorDistances();
    if (!IsWindowed() && parent_ != nullptr) Invalidate();
    BoundsChanged();
    if (align_ != TAlign::alNone) RequestAlign();
}

void TControl::RememberAnchorDistances() {
    if (parent_ == nullptr) return;
    // With a parent client width of 300, left 10 and width 100, the right gap is 190.
    anchorRightGap_ = parent_->ClientWidth() - (left_ + width_);
    anchorBottomGap_ = parent_->ClientHeight() - (top_ + height_);
}

void TControl::SetAlign(TAlign align) {
    ChangeProperty(align_, align, this, &TControl::RequestAlign);
}

void TControl::SetAnchors(unsigned anchors) {
    anchors_ = anchors;
    RememberAnchorDistances();
}

void TControl::RequestAlign() {
    if (parent_ != nullptr) parent_->Realign();
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    if (parent_ != nullptr) {
        RECT r = BoundsRect();
        HWND host = ParentHandle();
        if (host != nullptr) InvalidateRect(host, &r, TRUE);
    }
    Notify(CM_VISIBLECHANGED, visible ? 1 : 0, 0);
    RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Notify(CM_ENABLEDCHANGED, enabled ? 1 : 0, 0);
    Invalidate();
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    ColorChanged();
}

void TControl::SetParentColor(bool v) {
    parentColor_ = v;
    if (v && parent_ != nullptr) {
        color_ = parent_->Color();
        ColorChanged();
    }
}

TFont* TControl::EffectiveFont() const {
    // Walks up while each control has ParentFont on; the first control with it off, or the topmost
    // one, supplies the font.
    const TControl* c = this;
    while (c->parentFont_ && c->parent_ != nullptr) c = c->parent_;
    return c->font_.get();
}

void TControl::SetCaption(const std::wstring& caption) {
    if (caption == caption_) return;
    caption_ = caption;
    TextChanged();
}

TBiDiMode TControl::BiDiMode() const {
    const TControl* c = this;
    while (c->parentBiDiMode_ && c->parent_ != nullptr) c = c->parent_;
    return c->biDiMode_;
}

void TControl::SetBiDiMode(TBiDiMode mode) {
    // Setting the same mode still counts while ParentBiDiMode is on, because the call must switch
    // inheritance off.
    if (mode == biDiMode_ && !parentBiDiMode_) return;
    biDiMode_ = mode;
    parentBiDiMode_ = false;
    BiDiModeChanged();
}

void TControl::SetParentBiDiMode(bool v) {
    if (v == parentBiDiMode_) return;
    if (!v) biDiMode_ = BiDiMode();  // keeps what it showed until told otherwise
    parentBiDiMode_ = v;
    BiDiModeChanged();
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
    // Free notifications on the menu let Notification clear popupMenu_ when the menu is removed,
    // so the control keeps no dangling pointer.
    if (popupMenu_ != nullptr) popupMenu_->RemoveFreeNotification(this);
    popupMenu_ = menu;
    if (menu != nullptr) menu->FreeNotification(this);
}

void TControl::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove && component == popupMenu_) popupMenu_ = nullptr;
    TComponent::Notification(component, operation);
}

LRESULT TControl::Perform(UINT msg, WPARAM wparam, LPARAM lparam) {
    // Result starts at 0, so a handler that sets nothing makes Perform return 0.
    TMessage message{msg, wparam, lparam, 0};
    windowProc_(message);
    return message.Result;
}

LRESULT TControl::Notify(UINT msg, WPARAM wparam, LPARAM lparam) {
    return Perform(msg, wparam, lparam);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::MouseDown(TMouseButton button, unsigned shift, int x, int y) {
    if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
}

void TControl::Invalidate() {
    // A graphic control has no window of its own. Its rectangle is invalidated in the parent's
    // window, and nothing happens while that window is not created.
    HWND host = ParentHandle();
    if (host == nullptr) return;
    RECT r = BoundsRect();
    InvalidateRect(host, &r, TRUE);
}

void TControl::Repaint() {
    Invalidate();
    Update();
    if (parent_ != nullptr) parent_->Update();
}

HWND TControl::ParentHandle() const {
    return parent_ != nullptr && parent_->HandleAllocated() ? parent_->Handle() : nullptr;
}

bool TControl::DoContextPopup(POINT clientPos) {
    bool handled = false;
    // The OnContextPopup handler may set handled to suppress the popup menu.
    if (OnContextPopup) OnContextPopup(this, clientPos, handled);
    if (!handled && popupMenu_ != nullptr) {
        POINT screen;
        // The menu opens at the cursor's current screen position, not at clientPos.
        GetCursorPos(&screen);
        popupMenu_->SetPopupComponent(this);
        popupMenu_->Popup(screen.x, screen.y);
        handled = true;
    }
    return handled;
}

void TControl::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: {
            TMouseButton button = message.Msg == WM_LBUTTONDOWN   ? TMouseButton::mbLeft
                                  : message.Msg == WM_RBUTTONDOWN ? TMouseButton::mbRight
                                                                  : TMouseButton::mbMiddle;
            if (button == TMouseButton::mbLeft) leftPressed_ = true;
            // WParam carries the key and button state flags, which are passed on as the shift
            // argument; the coordinates are signed client coordinates.
            MouseDown(button, static_cast<unsigned>(message.WParam), GET_X_LPARAM(message.LParam),
                      GET_Y_LPARAM(message.LParam));
            break;
        }
        case WM_LBUTTONUP:
            // Graphic controls click on release inside; windowed controls click through their own
            // notifications (BN_CLICKED) and ignore this.
            if (leftPressed_ && !IsWindowed()) {
                leftPressed_ = false;
                POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
                RECT r = ClientRect();
                if (PtInRect(&r, p)) Click();
            }
            leftPressed_ = false;
            break;
        case WM_LBUTTONDBLCLK:
            // A left double click reaches OnDblClick only for controls that do not report double
            // clicks themselves.
            if (DblClickFromMouse() && OnDblClick) OnDblClick(this);
            break;
        default:
            break;
    }
    // Every message goes on to the per-class handlers, whatever the switch did.
    Dispatch(message);
}

void TControl::Dispatch(TMessage& message) {
    DefaultHandler(message);
}

void TControl::DefaultHandler(TMessage& message) {
    message.Result = 0;
}

}  // namespace tk
