/*
 * Implements top-level forms on top of the windowed control. CreateParams chooses the frame style
 * and placement, and the client size is derived from the frame before a window exists. The menu
 * bar and icons are attached after the window is created. ShowModal pumps the application's
 * messages until modalResult_ leaves mrNone, and Close otherwise asks OnClose whether to hide,
 * minimise, release or end the application. Dispatch handles closing, menu commands, size limits,
 * dialog keys and owner-drawn menu items before passing the rest on.
 */
#include "form.h"

#include <commctrl.h>

#include <vector>

#include "application.h"
#include "button.h"
#include "error_report.h"
#include "exceptions.h"
#include "menus.h"
#include "published_properties.h"
#include "screen.h"

namespace tk {

TK_CLASS_INFO(TScrollingWinControl, TWinControl,
              { PublishBool<Self>(c, L"AutoScroll", &Self::AutoScroll, &Self::SetAutoScroll); })
TK_CLASS_INFO(TCustomForm, TScrollingWinControl,
              { PublishString<Self>(c, L"Caption", &Self::Caption, &Self::SetCaption); })
TK_CLASS_INFO(TForm, TCustomForm)

TCustomForm* GetParentForm(TControl* control) {
    while (control != nullptr && control->Parent() != nullptr) control = control->Parent();
    // Climbs to the topmost parent; the result is null when that control is not a form.
    return DynamicCast<TCustomForm>(control);
}

TCustomForm::TCustomForm(TComponent* owner) : TScrollingWinControl(owner) {
    // Forms start hidden at 320 by 240 and join Screen's form list, which ShowModal walks.
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    if (Screen != nullptr) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    BeginDestroy();
    if (Screen != nullptr) Screen->RemoveForm(this);
    if (Application != nullptr) Application->FormDestroyed(this);
    if (menu_ != nullptr) menu_->SetForm(nullptr);
    // DestroyWindow would destroy the attached menu bar, which the menu object still owns.
    if (HandleAllocated()) {
        ::SetMenu(Handle(), nullptr);
        RemovePropW(Handle(), kMenuBarProperty);
    }
    // Controls, hosted OLE objects first among them, go while the form's window still exists.
    DestroyComponents();
}

void TCustomForm::AfterConstruction() {
    // An error in OnCreate is reported and the form stays: only a failing constructor fails.
    try {
        if (OnCreate) OnCreate(this);
    } catch (...) {
        HandleCurrentException();
    }
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
    if (operation == TOperation::opRemove) {
        // Each pointer to a component that is going away is cleared, so none is used after its
        // removal.
        if (component == menu_) menu_ = nullptr;
        if (component == activeControl_) activeControl_ = nullptr;
        if (component == focusedControl_) focusedControl_ = nullptr;
    }
    TScrollingWinControl::Notification(component, operation);
}

// The old menu is unlinked from this form first. With a window, the new bar is attached, redrawn
// and published as a property; without one, CreateParams picks it up later.
void TCustomForm::SetMenu(TMainMenu* menu) {
    if (menu_ != nullptr) menu_->SetForm(nullptr);
    menu_ = menu;
    if (menu_ != nullptr) menu_->SetForm(this);
    if (HandleAllocated()) {
        ::SetMenu(Handle(), menu_ != nullptr ? menu_->Handle() : nullptr);
        DrawMenuBar(Handle());
        PublishMenuBar();
    }
}

HICON TCustomForm::Icon() const {
    if (icon_ != nullptr) return icon_;
    return Application != nullptr ? Application->Icon() : nullptr;
}

void TCustomForm::FrameStyle(DWORD& style, DWORD& exStyle) const {
    style = WS_CLIPCHILDREN;
    exStyle = 0;
    DWORD icons = 0;
    // The minimise and maximise boxes need the system menu bit; without biSystemMenu none of the
    // three icons appear.
    if (borderIcons_ & biSystemMenu) {
        icons |= WS_SYSMENU;
        if (borderIcons_ & biMinimize) icons |= WS_MINIMIZEBOX;
        if (borderIcons_ & biMaximize) icons |= WS_MAXIMIZEBOX;
    }
    switch (borderStyle_) {
        case TFormBorderStyle::bsSizeable:
            style |= WS_CAPTION | WS_THICKFRAME | icons;
            break;
        case TFormBorderStyle::bsSingle:
            style |= WS_CAPTION | icons;
            break;
        case TFormBorderStyle::bsNone:
            style |= WS_POPUP;
            break;
        case TFormBorderStyle::bsDialog:
            style |= WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
            exStyle |= WS_EX_DLGMODALFRAME;
            break;
    }
}

SIZE TCustomForm::FrameExtra() const {
    DWORD style, exStyle;
    FrameStyle(style, exStyle);
    RECT r{0, 0, 0, 0};
    // Adjusting an empty rectangle leaves only the frame: its width and height are what the
    // borders, caption and any menu bar add to the client area.
    AdjustWindowRectEx(&r, style, menu_ != nullptr, exStyle);
    return SIZE{r.right - r.left, r.bottom - r.top};
}

int TCustomForm::ClientWidth() const {
    if (HandleAllocated()) return TScrollingWinControl::ClientWidth();
    return Width() - FrameExtra().cx;
}

int TCustomForm::ClientHeight() const {
    if (HandleAllocated()) return TScrollingWinControl::ClientHeight();
    return Height() - FrameExtra().cy;
}

void TCustomForm::SetClientWidth(int v) {
    // The frame's extra width is kept: with Width 320 and ClientWidth 304, asking for client width
    // 400 sets Width to 416.
    SetWidth(v + (Width() - ClientWidth()));
}

void TCustomForm::SetClientHeight(int v) {
    SetHeight(v + (Height() - ClientHeight()));
}

void TCustomForm::CreateParams(TCreateParams& params) {
    TScrollingWinControl::CreateParams(params);
    FrameStyle(params.Style, params.ExStyle);
    if (!Enabled()) params.Style |= WS_DISABLED;
    // The application's window owns every form; only the main form gets WS_EX_APPWINDOW for its
    // own taskbar button.
    params.WndParent = Application != nullptr ? Application->Handle() : nullptr;
    if (Application != nullptr && Application->MainForm() == this) params.ExStyle |= WS_EX_APPWINDOW;
    params.Menu = menu_ != nullptr ? menu_->Handle() : nullptr;
    bool center = position_ == TPosition::poDesktopCenter || position_ == TPosition::poScreenCenter;
    TCustomForm* mainForm = Application != nullptr ? Application->MainForm() : nullptr;
    if (position_ == TPosition::poMainFormCenter && mainForm != nullptr && mainForm != this &&
        mainForm->HandleAllocated()) {
        RECT m;
        GetWindowRect(mainForm->Handle(), &m);
        // Centres on the main form's window: with that window at left 100 and 800 wide, a 320-wide
        // form gets X = 100 + (800 - 320) / 2 = 340.
        params.X = m.left + ((m.right - m.left) - Width()) / 2;
        params.Y = m.top + ((m.bottom - m.top) - Height()) / 2;
    } else if (center || position_ == TPosition::poMainFormCenter) {
        params.X = (GetSystemMetrics(SM_CXSCREEN) - Width()) / 2;
        params.Y = (GetSystemMetrics(SM_CYSCREEN) - Height()) / 2;
    }
}

void TCustomForm::PublishMenuBar() {
    if (!HandleAllocated()) return;
    // The menu handle is stored as a window property under kMenuBarProperty and removed when there
    // is no menu.
    if (menu_ != nullptr) SetPropW(Handle(), kMenuBarProperty, menu_->Handle());
    else RemovePropW(Handle(), kMenuBarProperty);
}

void TCustomForm::AfterCreateHandle() {
    PublishMenuBar();
    HICON icon = Icon();
    if (icon != nullptr) {
        SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon));
        SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon));
    }
}

void TCustomForm::Show() {
    SetVisible(true);
    if (HandleAllocated()) {
        SetForegroundWindow(Handle());
        if (activeControl_ != nullptr) activeControl_->SetFocus();
    }
}

void TCustomForm::SetVisible(bool visible) {
    if (visible == Visible()) return;
    if (!visible) {
        // Hiding clears the flag before the window hides, and it does not create a window to do
        // so.
        SetVisibleFlag(false);
        if (HandleAllocated()) ShowWindow(Handle(), SW_HIDE);
        Notify(CM_VISIBLECHANGED, 0, 0);
        return;
    }
    // Showing creates the window first and sets the flag before OnShow, so the handler sees a
    // created window that reports Visible.
    HandleNeeded();
    SetVisibleFlag(true);
    if (OnShow) OnShow(this);
    ShowWindow(Handle(), SW_SHOW);
    Notify(CM_VISIBLECHANGED, 1, 0);
}

int TCustomForm::ShowModal() {
    // A form that is already visible or already modal cannot run another modal loop.
    if (Visible() || (formState_ & fsModal) != 0) throw EInvalidOperation(L"Cannot make a visible window modal");
    HWND previouslyActive = GetActiveWindow();
    std::vector<HWND> disabled;
    for (int i = 0; Screen != nullptr && i < Screen->FormCount(); ++i) {
        TCustomForm* other = Screen->Forms(i);
        // Only other forms with an enabled window are disabled, and only those are re-enabled
        // afterwards, so forms that were disabled before stay disabled.
        if (other == this || !other->HandleAllocated() || !IsWindowEnabled(other->Handle())) continue;
        EnableWindow(other->Handle(), FALSE);
        disabled.push_back(other->Handle());
    }
    formState_ |= fsModal;
    modalResult_ = mrNone;
    try {
        Show();
        while (modalResult_ == mrNone) {
            // Each pass handles one message; anything that sets modalResult_, such as Close, ends
            // the loop.
            Application->HandleMessage();
            if (Application->Terminated()) modalResult_ = mrCancel;
            // CloseModal can veto through OnClose by putting modalResult_ back to mrNone, which
            // keeps the loop running.
            if (modalResult_ != mrNone) CloseModal();
        }
    } catch (...) {
        // On an exception, the disabled forms are re-enabled and the modal flag is dropped before
        // rethrowing; the form stays shown.
        for (HWND w : disabled) EnableWindow(w, TRUE);
        formState_ &= ~fsModal;
        throw;
    }
    for (HWND w : disabled)
        if (IsWindow(w)) EnableWindow(w, TRUE);
    if (previouslyActive != nullptr && IsWindow(previouslyActive)) SetActiveWindow(previouslyActive);
    Hide();
    formState_ &= ~fsModal;
    return modalResult_;
}

void TCustomForm::CloseModal() {
    TCloseAction action = TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) modalResult_ = mrNone;
}

void TCustomForm::Close() {
    if (formState_ & fsModal) {
        // While the form is modal, Close only ends the loop with mrCancel; OnClose runs later in
        // CloseModal.
        modalResult_ = mrCancel;
        return;
    }
    bool isMain = Application != nullptr && Application->MainForm() == this;
    // The main form defaults to caFree and any other form to caHide. For the main form, every
    // action except caNone ends the application.
    TCloseAction action = isMain ? TCloseAction::caFree : TCloseAction::caHide;
    if (OnClose) OnClose(this, action);
    if (action == TCloseAction::caNone) return;
    if (isMain) {
        Application->Terminate();
        return;
    }
    switch (action) {
        case TCloseAction::caHide:
            Hide();
            break;
        case TCloseAction::caMinimize:
            if (HandleAllocated()) ShowWindow(Handle(), SW_MINIMIZE);
            break;
        default:
            // The remaining actions, caFree among them, release the form.
            Release();
            break;
    }
}

void TCustomForm::Release() {
    // Release only posts WM_TK_RELEASE, so the form outlives the current call; without a window it
    // does nothing.
    if (HandleAllocated()) PostMessageA(Handle(), WM_TK_RELEASE, 0, 0);
}

void TCustomForm::AddToolTip(HWND control, const std::wstring& text) {
    if (!HandleAllocated()) return;
    // Each form has one tooltip window, created on first use and again if it was destroyed, and
    // owned by the form's window.
    if (toolTip_ == nullptr || !IsWindow(toolTip_))
        toolTip_ = CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, Handle(), nullptr, GetModuleHandleA(nullptr), nullptr);
    if (toolTip_ == nullptr) return;
    TOOLINFOW tool = {};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;  // understood by every common-controls version
    // TTF_IDISHWND makes uId the control's window handle, and TTF_SUBCLASS lets the tooltip watch
    // that window's mouse messages itself.
    tool.uFlags = TTF_SUBCLASS | TTF_IDISHWND;
    tool.hwnd = Handle();
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(toolTip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TCustomForm::FocusArrived(TWinControl* control) {
    if (Destroying() || control->Destroying()) return;  // windows going away hand the focus on
    // The form's own window takes the focus while it is activated, on its way to a control:
    // that is no move between controls.
    if (control == this) return;
    // The new control is remembered and asked for free notification, so Notification clears it if
    // it is removed. The previous control gets CM_EXIT, and the form announces the change with
    // CM_FOCUSCHANGED.
    TWinControl* previous = focusedControl_;
    focusedControl_ = control;
    control->FreeNotification(this);
    if (previous != nullptr && previous != control && previous->HandleAllocated())
        SendMessageA(previous->Handle(), CM_EXIT, 0, 0);
    Notify(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(control));
}

void TCustomForm::PaintWindow(HDC dc) {
    TScrollingWinControl::PaintWindow(dc);
    if (OnPaint) OnPaint(this);
}

bool TCustomForm::DialogKey(TMessage& message) {
    if (message.Msg != WM_KEYDOWN) return false;
    switch (message.WParam) {
        case VK_RETURN:
        case VK_ESCAPE:
            // Components are searched in order; the first visible, enabled button marked Default
            // (for Return) or Cancel (for Escape) is clicked.
            for (int i = 0; i < ComponentCount(); ++i) {
                auto* button = DynamicCast<TButton>(Components(i));
                if (button == nullptr || !button->Visible() || !button->Enabled()) continue;
                if ((message.WParam == VK_RETURN && button->Default()) ||
                    (message.WParam == VK_ESCAPE && button->Cancel())) {
                    button->Click();
                    return true;
                }
            }
            return false;
        case VK_TAB: {
            std::vector<TWinControl*> order;
            GetTabOrderList(order);
            if (order.empty()) return false;
            HWND focus = GetFocus();
            size_t current = order.size();
            for (size_t i = 0; i < order.size(); ++i)
                if (order[i]->HandleAllocated() && (order[i]->Handle() == focus || IsChild(order[i]->Handle(), focus)))
                    current = i;
            bool back = GetKeyState(VK_SHIFT) < 0;
            for (size_t step = 1; step <= order.size(); ++step) {
                // Without a current control, forward movement starts at index 0 and backward
                // movement at the last index. With 3 controls and current 1, Tab tries 2, 0 and
                // then 1 itself; Shift+Tab tries 0, 2 and then 1.
                size_t base = current == order.size() ? (back ? 0 : order.size() - 1) : current;
                size_t next =
                    back ? (base + order.size() - step % order.size()) % order.size() : (base + step) % order.size();
                if (order[next]->CanFocus()) {
                    order[next]->SetFocus();
                    return true;
                }
            }
            return false;
        }
        default:
            return false;
    }
}

void TCustomForm::Dispatch(TMessage& message) {
    switch (message.Msg) {
        case WM_CLOSE:
            Close();
            message.Result = 0;
            return;
        case WM_COMMAND:
            // An LParam of 0 with notification code 0 marks a menu command; the item with that
            // command id is clicked.
            if (message.LParam == 0 && HIWORD(message.WParam) == 0 && menu_ != nullptr) {
                if (TMenuItem* item = menu_->FindItem(LOWORD(message.WParam), TFindItemKind::fkCommand)) item->Click();
                message.Result = 0;
                return;
            }
            break;
        case WM_GETMINMAXINFO: {
            // The default handler fills in the system limits first; any constraints that are set
            // then replace the matching track sizes.
            DefaultHandler(message);
            auto* info = reinterpret_cast<MINMAXINFO*>(message.LParam);
            if (Constraints().MinWidth > 0) info->ptMinTrackSize.x = Constraints().MinWidth;
            if (Constraints().MinHeight > 0) info->ptMinTrackSize.y = Constraints().MinHeight;
            if (Constraints().MaxWidth > 0) info->ptMaxTrackSize.x = Constraints().MaxWidth;
            if (Constraints().MaxHeight > 0) info->ptMaxTrackSize.y = Constraints().MaxHeight;
            message.Result = 0;
            return;
        }
        case CM_MENUCHANGED:
            if (HandleAllocated() && menu_ != nullptr) {
                ::SetMenu(Handle(), menu_->Handle());
                DrawMenuBar(Handle());
            }
            message.Result = 0;
            return;
        case CM_DIALOGKEY: {
            // wParam = virtual key, lParam = key data (bit 29: Alt). Alt keys stay with the menu.
            TMessage key{static_cast<UINT>((message.LParam & (1 << 29)) ? WM_SYSKEYDOWN : WM_KEYDOWN), message.WParam,
                         message.LParam, 0};
            message.Result = DialogKey(key) ? 1 : 0;
            return;
        }
        case WM_MEASUREITEM:
            // Only owner-drawn menu items are measured and drawn here; items of other types pass
            // on.
            if (message.LParam != 0 && reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)->CtlType == ODT_MENU) {
                message.Result = MeasureMenuItem(*reinterpret_cast<MEASUREITEMSTRUCT*>(message.LParam)) ? 1 : 0;
                return;
            }
            break;
        case WM_DRAWITEM:
            if (message.LParam != 0 && reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)->CtlType == ODT_MENU) {
                message.Result = DrawMenuItem(*reinterpret_cast<DRAWITEMSTRUCT*>(message.LParam)) ? 1 : 0;
                return;
            }
            break;
        default:
            break;
    }
    TScrollingWinControl::Dispatch(message);
}

}  // namespace tk
