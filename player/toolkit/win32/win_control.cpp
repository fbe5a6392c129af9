/*
 * Wraps native windows as controls and routes their messages. Every window made here uses
 * StdWndProc, which looks up the control attached to the window, or attaches the one being
 * created, and hands each message to the control's WindowProc chain through WndProc and Dispatch.
 * Unhandled messages fall to DefaultHandler and the class's original procedure. A windowed control
 * keeps a list of children, windowed or graphic. It paints its graphic children, hit-tests them
 * and feeds them mouse messages. Notifications from child windows are reflected back to their
 * senders as CN_ messages. Handles are created on demand, parent first, and Realign lays children
 * out by Align and then by Anchors.
 */
#include "win_control.h"

#include <windowsx.h>

#include <algorithm>

#include "control_atom.h"
#include "error_report.h"
#include "exceptions.h"
#include "published_properties.h"
#include "text_convert.h"
#include "window_class.h"

namespace tk {
namespace {
// The control whose window is being created: its first message attaches it, because
// WM_GETMINMAXINFO and WM_NCCALCSIZE come before WM_NCCREATE for top-level windows.
thread_local TWinControl* t_creatingControl = nullptr;
// The windowed control the mouse is in (CM_MOUSEENTER sent, CM_MOUSELEAVE not yet).
thread_local TWinControl* t_mouseWindow = nullptr;

bool IsButtonDown(UINT msg) {
    return msg == WM_LBUTTONDOWN || msg == WM_RBUTTONDOWN || msg == WM_MBUTTONDOWN;
}
bool IsButtonUp(UINT msg) {
    return msg == WM_LBUTTONUP || msg == WM_RBUTTONUP || msg == WM_MBUTTONUP;
}
}  // namespace

TK_CLASS_INFO(TWinControl, TControl, {
    PublishInteger<Self>(c, L"Color", &Self::Color, &Self::SetColor);
    PublishBool<Self>(c, L"ParentBackground", &Self::ParentBackground, &Self::SetParentBackground);
    PublishBool<Self>(c, L"TabStop", &Self::TabStop, &Self::SetTabStop);
})

TWinControl* ControlOfWindow(HWND window) {
    return AttachedControl(window);
}

TWinControl* TWinControl::FromHandle(HWND window) {
    return AttachedControl(window);
}

TWinControl::TWinControl(TComponent* owner) : TControl(owner) {}

TWinControl::~TWinControl() {
    BeginDestroy();
    // Clears the thread's mouse-window pointer so that no later MouseLeft is called on a freed
    // control.
    if (t_mouseWindow == this) t_mouseWindow = nullptr;
    SetWindowProc(DefaultWindowProc());
    // Children are only detached here, not freed; clearing their parent_ stops them reaching back
    // into this object.
    for (TControl* child : controls_) child->parent_ = nullptr;
    controls_.clear();
    DestroyHandle();
    if (brush_ != nullptr) DeleteObject(brush_);
}

LRESULT CALLBACK TWinControl::StdWndProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    TWinControl* control = AttachedControl(window);
    // A window with no control yet is the one CreateWnd is building. Its first message, whatever
    // it is, attaches the pending control, and clearing the pending pointer stops any other window
    // from taking it.
    if (control == nullptr && t_creatingControl != nullptr) {
        control = t_creatingControl;
        t_creatingControl = nullptr;
        control->handle_ = window;
        AttachControl(window, control);
    }
    // Windows with nothing attached, such as one after its WM_NCDESTROY, get plain default
    // handling.
    if (control == nullptr) return DefWindowProcA(window, msg, wparam, lparam);
    // WM_TK_RELEASE frees the control here, from the message loop, instead of handing the message
    // to it.
    if (msg == WM_TK_RELEASE) {
        GuardCallback([&] { delete control; });
        return 0;
    }
    TMessage message{msg, wparam, lparam, 0};
    // Result starts at 0, so a message that no handler answers returns 0.
    GuardCallback([&] { control->WindowProc()(message); });
    // After the control's last message, its window is forgotten: mouse state is reset and the
    // attachment removed. handle_ is cleared only if it still names this window, since a new
    // window may already be in place.
    if (msg == WM_NCDESTROY) {
        if (t_mouseWindow == control) t_mouseWindow = nullptr;
        control->mouseInside_ = false;
        DetachControl(window);
        if (control->handle_ == window) control->handle_ = nullptr;
    }
    return message.Result;
}

HWND TWinControl::Handle() {
    // Reading Handle creates the window on demand, which can create the parents' windows first.
    if (handle_ == nullptr) CreateHandle();
    return handle_;
}

void TWinControl::CreateParams(TCreateParams& params) {
    params.Caption = Caption();
    params.Style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
    if (Visible()) params.Style |= WS_VISIBLE;
    if (!Enabled()) params.Style |= WS_DISABLED;
    if (tabStop_) params.Style |= WS_TABSTOP;
    params.X = Left();
    params.Y = Top();
    params.Width = Width();
    params.Height = Height();
    // A child window needs its parent's handle, so asking for it creates the parent's window; a
    // control without a parent uses parentWindow_.
    params.WndParent = Parent() != nullptr ? Parent()->Handle() : parentWindow_;
    params.WinClassName = WideToUtf8(ClassName());
    params.ClassStyle = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
}

void TWinControl::CreateHandle() {
    if (Parent() != nullptr) {
        Parent()->HandleNeeded();  // creating the parent creates its children, this one included
        // The parent's creation may already have made this window, in which case nothing is left
        // to do.
        if (handle_ != nullptr) return;
    }
    TCreateParams params;
    CreateParams(params);
    // A child-style window cannot be created without a parent window, so the control is named in
    // the error before creation is tried.
    if ((params.Style & WS_CHILD) != 0 && params.WndParent == nullptr)
        throw EInvalidOperation(L"Control '" + Name() + L"' has no parent window");
    CreateWnd(params);
    // The caption is set as wide text after creation, because the window is created through the
    // ANSI call with no title.
    if (!params.Caption.empty()) SetWindowTextW(handle_, params.Caption.c_str());
    ApplyFont();
    AfterCreateHandle();
    // Tooltips are kept by the top-level control, found by walking Parent up from here.
    if (ShowHint() && !Hint().empty() && Parent() != nullptr) {
        TWinControl* top = Parent();
        while (top->Parent() != nullptr) top = top->Parent();
        top->AddToolTip(handle_, Hint());
    }
    // Hidden children get their (hidden) windows too, so every control window exists to be found.
    for (TControl* child : std::vector<TControl*>(controls_))
        if (child->IsWindowed()) static_cast<TWinControl*>(child)->HandleNeeded();
    Realign();
}

void TWinControl::CreateWnd(TCreateParams& params) {
    // defWndProc_ is what DefaultHandler calls for unhandled messages; when it is null, Dispatch
    // paints and erases the background itself.
    defWndProc_ = EnsureWindowClass(params, &TWinControl::StdWndProc);
    // Set just before creation so StdWndProc can attach this control on the window's very first
    // message, and cleared right after, whether or not creation succeeded.
    t_creatingControl = this;
    HWND window =
        CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), nullptr, params.Style, params.X, params.Y,
                        params.Width, params.Height, params.WndParent, params.Menu, GetModuleHandleA(nullptr), nullptr);
    t_creatingControl = nullptr;
    if (window == nullptr) throw EOutOfResources(L"Error creating window");
    // If no message reached StdWndProc during creation, the window is attached here instead.
    if (handle_ == nullptr) {
        handle_ = window;
        AttachControl(window, this);
    }
    // Children are created in list order; each goes on top, so the last one is topmost, as it
    // is for graphic controls (painted last, hit first).
    if ((params.Style & WS_CHILD) != 0)
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinControl::DestroyHandle() {
    // A window adopted from elsewhere is not destroyed: its old procedure is given back and it is
    // detached.
    if (foreign_) {
        ReleaseForeignWindow();
        return;
    }
    if (handle_ != nullptr) DestroyWindow(handle_);
    handle_ = nullptr;
}

void TWinControl::AdoptForeignWindow(HWND window) {
    handle_ = window;
    foreign_ = true;
    AttachControl(window, this);
    // The window's old procedure is kept as defWndProc_, so unhandled messages still reach it
    // through DefaultHandler.
    defWndProc_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&TWinControl::StdWndProc)));
}

void TWinControl::ReleaseForeignWindow() {
    if (handle_ != nullptr && IsWindow(handle_)) {
        auto current = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(handle_, GWLP_WNDPROC));
        // The old procedure is restored only if StdWndProc is still installed, so a procedure
        // chained on top of it is not cut out.
        if (current == &TWinControl::StdWndProc)
            SetWindowLongPtrA(handle_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(defWndProc_));
        DetachControl(handle_);
    }
    handle_ = nullptr;
    foreign_ = false;
}

void TWinControl::ApplyFont() {
    if (handle_ != nullptr) SendMessageA(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(EffectiveFont()->Handle()), 0);
}

TControl* TWinControl::ControlAtPos(POINT clientPos) const {
    // Searches from last to first, so the topmost graphic child, the one painted last, wins where
    // children overlap; windowed, hidden and disabled children are skipped.
    for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
        TControl* c = *it;
        if (c->IsWindowed() || !c->Visible() || !c->Enabled()) continue;
        RECT r = c->BoundsRect();
        if (PtInRect(&r, clientPos)) return c;
    }
    return nullptr;
}

void TWinControl::InsertControl(TControl* control) {
    controls_.push_back(control);
    control->parent_ = this;
    if (control->ParentColor()) control->color_ = Color();
    // Records the child's current distances to the edges, which ApplyAnchors then keeps.
    control->RememberAnchorDistances();
    if (control->IsWindowed()) {
        auto* child = static_cast<TWinControl*>(control);
        // An existing child window is re-parented. A missing one is created only when this window
        // exists and the child is visible; otherwise the parent's CreateHandle creates it later.
        if (child->handle_ != nullptr && handle_ != nullptr) ::SetParent(child->handle_, handle_);
        else if (handle_ != nullptr && child->Visible()) child->HandleNeeded();
    } else {
        control->Invalidate();
    }
    Realign();
}

void TWinControl::RemoveControl(TControl* control) {
    if (!control->IsWindowed()) control->Invalidate();
    // A child leaving (or being freed) is told nothing more.
    if (mouseControl_ == control) mouseControl_ = nullptr;
    if (captureControl_ == control) captureControl_ = nullptr;
    controls_.erase(std::remove(controls_.begin(), controls_.end(), control), controls_.end());
    control->parent_ = nullptr;
    if (!Destroying()) Realign();
}

void TWinControl::GetTabOrderList(std::vector<TWinControl*>& list) {
    std::vector<TWinControl*> children;
    for (TControl* c : controls_)
        if (c->IsWindowed()) children.push_back(static_cast<TWinControl*>(c));
    // stable_sort keeps list order among equal tab orders.
    std::stable_sort(children.begin(), children.end(),
                     [](TWinControl* a, TWinControl* b) { return a->tabOrder_ < b->tabOrder_; });
    for (TWinControl* child : children) {
        if (child->tabStop_) list.push_back(child);
        // Descends into every windowed child, tab stop or not, so a container's own children
        // follow it in depth-first order.
        child->GetTabOrderList(list);
    }
}

void TWinControl::SetFocus() {
    if (CanFocus()) ::SetFocus(Handle());
}

bool TWinControl::Focused() const {
    return handle_ != nullptr && GetFocus() == handle_;
}

bool TWinControl::CanFocus() const {
    // Focusable only when this control and every ancestor are visible and enabled.
    for (const TControl* c = this; c != nullptr; c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return true;
}

void TWinControl::PaintControls(HDC dc, TControl* first) {
    auto start = std::find(controls_.begin(), controls_.end(), first);
    // An unknown or null first paints from the start of the list.
    if (start == controls_.end()) start = controls_.begin();
    for (auto it = start; it != controls_.end(); ++it) {
        TControl* c = *it;
        if (c->IsWindowed() || !c->Visible()) continue;
        int saved = SaveDC(dc);
        POINT origin;
        GetViewportOrgEx(dc, &origin);
        // Moves the origin to the child's top-left and clips to its size, so the child paints in
        // its own coordinates; SaveDC and RestoreDC undo both for the next child.
        SetViewportOrgEx(dc, origin.x + c->Left(), origin.y + c->Top(), nullptr);
        IntersectClipRect(dc, 0, 0, c->Width(), c->Height());
        c->Perform(WM_PAINT, reinterpret_cast<WPARAM>(dc), 0);
        RestoreDC(dc, saved);
    }
}

void TWinControl::SetBounds(int left, int top, int width, int height) {
    TControl::SetBounds(left, top, width, height);
    if (handle_ != nullptr) {
        // The window follows the new bounds; WM_WINDOWPOSCHANGED then writes the same values back
        // into the fields.
        SetWindowPos(handle_, nullptr, Left(), Top(), Width(), Height(), SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Realign();
}

int TWinControl::ClientWidth() const {
    if (handle_ == nullptr) return Width();
    RECT r;
    GetClientRect(handle_, &r);
    // The client rectangle's origin is always 0,0, so right and bottom are the width and height.
    return r.right;
}

int TWinControl::ClientHeight() const {
    if (handle_ == nullptr) return Height();
    RECT r;
    GetClientRect(handle_, &r);
    return r.bottom;
}

void TWinControl::SetVisible(bool visible) {
    if (visible == Visible()) return;
    visible_ = visible;
    if (handle_ != nullptr) ShowWindow(handle_, visible ? SW_SHOW : SW_HIDE);
    else if (visible && Parent() != nullptr && Parent()->HandleAllocated()) HandleNeeded();
    Notify(CM_VISIBLECHANGED, visible ? 1 : 0, 0);
    RequestAlign();
}

void TWinControl::SetEnabled(bool enabled) {
    if (enabled == Enabled()) return;
    enabled_ = enabled;
    if (handle_ != nullptr) EnableWindow(handle_, enabled ? TRUE : FALSE);
    Notify(CM_ENABLEDCHANGED, enabled ? 1 : 0, 0);
}

void TWinControl::Invalidate() {
    if (handle_ != nullptr) InvalidateRect(handle_, nullptr, TRUE);
}

void TWinControl::Update() {
    if (handle_ != nullptr) UpdateWindow(handle_);
}

void TWinControl::BringToFront() {
    if (Parent() != nullptr) {
        auto& siblings = Parent()->controls_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.push_back(this);
    }
    if (handle_ != nullptr) SetWindowPos(handle_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND TWinControl::ParentHandle() const {
    return TControl::ParentHandle();
}

LRESULT TWinControl::Notify(UINT msg, WPARAM wparam, LPARAM lparam) {
    // With a window, the message goes through the window procedure; without one, it goes straight
    // to the control.
    if (handle_ != nullptr) return SendMessageA(handle_, msg, wparam, lparam);
    return Perform(msg, wparam, lparam);
}

void TWinControl::TextChanged() {
    if (handle_ != nullptr) SetWindowTextW(handle_, Caption().c_str());
}

void TWinControl::BiDiModeChanged() {
    Invalidate();
    for (TControl* c : controls_)
        if (c->parentBiDiMode_) c->BiDiModeChanged();
}

void TWinControl::ColorChanged() {
    // The cached background brush is dropped, so the next paint or colour request creates one in
    // the new colour.
    if (brush_ != nullptr) DeleteObject(brush_);
    brush_ = nullptr;
    for (TControl* c : controls_)
        if (c->ParentColor()) {
            c->color_ = Color();
            c->ColorChanged();
        }
    Invalidate();
}

RECT TWinControl::AlignRect() {
    return ClientRect();
}

void TWinControl::Realign() {
    // Realign calls that reach this control again while it aligns, for example through WM_SIZE,
    // return at once.
    if (aligning_ != 0) return;
    ++aligning_;
    AlignChildren();
    ApplyAnchors();
    --aligning_;
}

void TWinControl::AlignChildren() {
    RECT r = AlignRect();
    // Top and bottom strips are taken first at the full width, then left and right strips at the
    // remaining height, and alClient fills what is left. In a 200x100 client, a top control 20
    // high leaves left and right controls 80 high.
    const TAlign order[] = {TAlign::alTop, TAlign::alBottom, TAlign::alLeft, TAlign::alRight, TAlign::alClient};
    for (TAlign kind : order) {
        for (TControl* c : std::vector<TControl*>(controls_)) {
            if (c->Align() != kind || !c->Visible()) continue;
            int w = r.right - r.left, h = r.bottom - r.top;
            switch (kind) {
                case TAlign::alTop:
                    c->SetBounds(r.left, r.top, w, c->Height());
                    r.top += c->Height();
                    break;
                case TAlign::alBottom:
                    c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
                    r.bottom -= c->Height();
                    break;
                case TAlign::alLeft:
                    c->SetBounds(r.left, r.top, c->Width(), h);
                    r.left += c->Width();
                    break;
                case TAlign::alRight:
                    c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
                    r.right -= c->Width();
                    break;
                default:
                    // alClient sizes are clamped to 0 when the strips overlap.
                    c->SetBounds(r.left, r.top, std::max(0, w), std::max(0, h));
                    break;
            }
        }
    }
}

void TWinControl::ApplyAnchors() {
    int cw = ClientWidth(), ch = ClientHeight();
    for (TControl* c : controls_) {
        if (c->Align() != TAlign::alNone) continue;
        unsigned a = c->Anchors();
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        if (a & akRight) {
            // Anchored both left and right, the width stretches to keep the right gap; anchored
            // right only, the control moves instead. With client width 300, gap 10 and left 50,
            // the width becomes 240.
            if (a & akLeft) w = cw - c->anchorRightGap_ - l;
            else l = cw - c->anchorRightGap_ - w;
        }
        if (a & akBottom) {
            if (a & akTop) h = ch - c->anchorBottomGap_ - t;
            else t = ch - c->anchorBottomGap_ - h;
        }
        if (l != c->Left() || t != c->Top() || w != c->Width() || h != c->Height()) c->SetBounds(l, t, w, h);
    }
}

void TWinControl::WndProc(TMessage& message) {
    switch (message.Msg) {
        case WM_MOUSEMOVE:
            TrackMouse(message);
            break;
        case WM_MOUSELEAVE:
            MouseLeft();
            break;
        case WM_SETFOCUS: {
            TWinControl* top = this;
            while (top->Parent() != nullptr) top = top->Parent();
            top->FocusArrived(this);
            break;
        }
        default:
            break;
    }
    // Mouse messages over a graphic child go to that child and usually stop here.
    if (IsMouseMessage(message.Msg) && RouteToGraphicChild(message)) return;
    // The hand cursor is set here only for this window's client area; other cursors and areas get
    // the default handling.
    if (message.Msg == WM_SETCURSOR && Cursor() == TCursor::crHandPoint &&
        reinterpret_cast<HWND>(message.WParam) == handle_ && LOWORD(message.LParam) == HTCLIENT) {
        ::SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_HAND)));
        message.Result = 1;
        return;
    }
    TControl::WndProc(message);
}

void TWinControl::TrackMouse(const TMessage& message) {
    if (handle_ == nullptr) return;
    POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    RECT client{};
    GetClientRect(handle_, &client);
    // A window holding the capture hears of moves outside it too; those enter nothing.
    if (!PtInRect(&client, p)) {
        SetMouseControl(nullptr);
        return;
    }
    if (!mouseInside_) {
        // The mouse is in one window at a time: the one it came from hears so first, even when
        // the system's WM_MOUSELEAVE for it is still to come.
        if (t_mouseWindow != nullptr && t_mouseWindow != this) t_mouseWindow->MouseLeft();
        mouseInside_ = true;
        t_mouseWindow = this;
        // TrackMouseEvent asks for a single WM_MOUSELEAVE, so it is requested again on each entry.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle_, 0};
        TrackMouseEvent(&track);
        Notify(CM_MOUSEENTER, 0, 0);
    }
    SetMouseControl(ControlAtPos(p));
}

void TWinControl::MouseLeft() {
    if (!mouseInside_) return;
    POINT cursor{};
    // WindowFromPoint names the child window under the cursor, so a cursor over a child window of
    // this one counts as having left.
    if (GetCursorPos(&cursor) && WindowFromPoint(cursor) == handle_) {
        // A late notice: the mouse went out and came back before it arrived.
        TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, handle_, 0};
        TrackMouseEvent(&track);
        return;
    }
    SetMouseControl(nullptr);
    mouseInside_ = false;
    if (t_mouseWindow == this) t_mouseWindow = nullptr;
    Notify(CM_MOUSELEAVE, 0, 0);
}

void TWinControl::SetMouseControl(TControl* control) {
    // The old control is told it was left before the new one is told it was entered.
    if (control == mouseControl_) return;
    TControl* left = mouseControl_;
    mouseControl_ = control;
    if (left != nullptr) left->Notify(CM_MOUSELEAVE, 0, 0);
    if (control != nullptr) control->Notify(CM_MOUSEENTER, 0, 0);
}

bool TWinControl::RouteToGraphicChild(TMessage& message) {
    POINT p{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    // While a button is held over a graphic child, that child keeps getting mouse messages even
    // outside its bounds.
    TControl* target = captureControl_ != nullptr ? captureControl_ : ControlAtPos(p);
    if (target == nullptr) return false;
    if (IsButtonDown(message.Msg)) {
        captureControl_ = target;
        // Capture keeps moves and the release coming to this window when the mouse leaves it.
        SetCapture(handle_);
    }
    // Coordinates become relative to the child: a click at 50,30 over a child at 40,20 arrives as
    // 10,10.
    TMessage routed{message.Msg, message.WParam, MAKELPARAM(p.x - target->Left(), p.y - target->Top()), 0};
    target->WindowProc()(routed);
    message.Result = routed.Result;
    // The release of any button ends the capture.
    if (IsButtonUp(message.Msg) && captureControl_ != nullptr) {
        captureControl_ = nullptr;
        ReleaseCapture();
    }
    // The window's own default handling still sees the right button's release: the platform makes
    // the context-menu request there, and HandleContextMenu hands it to the child under the point.
    return message.Msg != WM_RBUTTONUP;
}

bool TWinControl::ReflectToChild(TMessage& message) {
    HWND from = nullptr;
    switch (message.Msg) {
        case WM_COMMAND:
        case WM_HSCROLL:
        case WM_VSCROLL:
        case WM_CTLCOLORBTN:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORSCROLLBAR:
            // These messages carry the sending control's window in lParam.
            from = reinterpret_cast<HWND>(message.LParam);
            break;
        case WM_NOTIFY:
            if (message.LParam != 0) from = reinterpret_cast<NMHDR*>(message.LParam)->hwndFrom;
            break;
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam);
            // Menu items have no control window, so owner-drawn menus are not reflected.
            if (item != nullptr && item->CtlType != ODT_MENU) from = item->hwndItem;
            break;
        }
        default:
            return false;
    }
    TWinControl* child = AttachedControl(from);
    // A notice is reflected only to a direct child of this control; others go to the normal
    // handling.
    if (child == nullptr || child == this || child->Parent() != this) return false;
    // The child gets the notice as CN_BASE plus its original number, so it can tell a reflected
    // notice from its own messages.
    message.Result = child->Perform(CN_BASE + message.Msg, message.WParam, message.LParam);
    return true;
}

void TWinControl::HandlePaint(TMessage& message) {
    // A DC passed in wParam is painted into directly, without BeginPaint and EndPaint.
    if (message.WParam != 0) {
        HDC dc = reinterpret_cast<HDC>(message.WParam);
        PaintWindow(dc);
        // Graphic children are painted over the background, in list order.
        PaintControls(dc, nullptr);
        return;
    }
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(handle_, &ps);
    PaintWindow(dc);
    PaintControls(dc, nullptr);
    EndPaint(handle_, &ps);
}

void TWinControl::PaintWindow(HDC dc) {
    // The brush is cached until ColorChanged drops it.
    if (brush_ == nullptr) brush_ = CreateSolidBrush(ColorToRGB(Color()));
    RECT r = ClientRect();
    FillRect(dc, &r, brush_);
}

void TWinControl::HandleContextMenu(TMessage& message) {
    POINT screen{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
    // A position of -1,-1 means the menu was asked for from the keyboard; the cursor position is
    // used then.
    if (screen.x == -1 && screen.y == -1) GetCursorPos(&screen);
    POINT client = screen;
    ScreenToClient(handle_, &client);
    // Graphic children are offered the popup only when the request names this window itself, not a
    // child window.
    if (reinterpret_cast<HWND>(message.WParam) == handle_) {
        if (TControl* graphic = ControlAtPos(client)) {
            POINT local{client.x - graphic->Left(), client.y - graphic->Top()};
            if (graphic->DoContextPopup(local)) {
                message.Result = 1;
                return;
            }
        }
    }
    if (DoContextPopup(client)) {
        message.Result = 1;
        return;
    }
    DefaultHandler(message);  // a child window passes it on to its parent
}

void TWinControl::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_PAINT:
            // Only classes with no original procedure (defWndProc_ null) are painted by this code;
            // the others paint themselves.
            if (defWndProc_ == nullptr) {
                HandlePaint(message);
                return;
            }
            break;
        case WM_ERASEBKGND:
            if (defWndProc_ == nullptr) {
                message.Result = 1;  // the background is painted with the rest in WM_PAINT
                return;
            }
            break;
        case WM_WINDOWPOSCHANGED: {
            auto* pos = reinterpret_cast<WINDOWPOS*>(message.LParam);
            // The fields follow the window, including moves and sizes made by the system or the
            // user.
            if ((pos->flags & SWP_NOMOVE) == 0) {
                left_ = pos->x;
                top_ = pos->y;
            }
            if ((pos->flags & SWP_NOSIZE) == 0) {
                width_ = pos->cx;
                height_ = pos->cy;
            }
            break;
        }
        case WM_SIZE:
            // The default handling runs before the children are realigned to the new client size.
            DefaultHandler(message);
            Realign();
            return;
        case WM_CONTEXTMENU:
            HandleContextMenu(message);
            return;
        case CM_FOCUSCHANGED:
            // The form's news goes down to every control below it.
            for (TControl* c : std::vector<TControl*>(controls_))
                c->Notify(CM_FOCUSCHANGED, message.WParam, message.LParam);
            message.Result = 0;
            return;
        case CN_CTLCOLORBTN:
        case CN_CTLCOLOREDIT:
        case CN_CTLCOLORSTATIC: {
            // Reflected colour requests that no control answered: its own colour and font colour.
            HDC dc = reinterpret_cast<HDC>(message.WParam);
            SetTextColor(dc, ColorToRGB(EffectiveFont()->Color()));
            SetBkColor(dc, ColorToRGB(Color()));
            // This is the same cached brush PaintWindow uses, returned as the control's background
            // brush.
            if (brush_ == nullptr) brush_ = CreateSolidBrush(ColorToRGB(Color()));
            message.Result = reinterpret_cast<LRESULT>(brush_);
            return;
        }
        default:
            // Notifications from child windows go back to the control that sent them.
            if (ReflectToChild(message)) return;
            break;
    }
    TControl::Dispatch(message);
}

void TWinControl::DefaultHandler(TMessage& message) {
    // Without a window there is no procedure to call, so the result is 0.
    if (handle_ == nullptr) {
        message.Result = 0;
        return;
    }
    message.Result = defWndProc_ != nullptr
                         ? CallWindowProcA(defWndProc_, handle_, message.Msg, message.WParam, message.LParam)
                         : DefWindowProcA(handle_, message.Msg, message.WParam, message.LParam);
}

}  // namespace tk
