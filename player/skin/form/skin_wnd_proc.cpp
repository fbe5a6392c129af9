// The replaced window procedure. Stage one runs for every skinned window; stage two only where
// the skin draws the frame, and there the painting and non-client mouse messages wait for
// SKIN_START (until then the native frame rules, but nothing paints it).
#include "control_dispatch.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {

namespace {

constexpr UINT kThemeCaptionMessage = 0x00AE;  // the theme's own caption drawing

}  // namespace

// The message goes to the procedure that was in place before skinning, and that procedure's answer
// becomes the message's result.
void TWinSkinForm::CallDefault(tk::TMessage& message) {
    message.Result = CallWindowProcA(oldWndProc_, ctx_.Handle, message.Msg, message.WParam, message.LParam);
}

void TWinSkinForm::SkinWndProc(tk::TMessage& message) {
    // Stage one answers for every skinned window. Messages it leaves go to stage two only where
    // the skin draws the frame; elsewhere they go straight to the previous procedure.
    if (DispatchStageOne(message)) return;
    if (ctx_.SkinFrame) DispatchStageTwo(message);
    else CallDefault(message);
}

bool TWinSkinForm::DispatchStageOne(tk::TMessage& message) {
    switch (message.Msg) {
        case WM_NCPAINT:
            // While the skin is attached, the native non-client painting is swallowed with result
            // 0. In other states the message continues to stage two.
            if (ctx_.SkinState != ssAttached) return false;
            message.Result = 0;
            return true;
        case WM_ERASEBKGND:
            CallDefault(message);
            // A plain window with no toolkit form gets the skin's brush over its whole client area
            // after the default erase. Result 1 tells Windows the background is erased.
            if (form_ == nullptr && ctx_.Skin->BackgroundBrush != nullptr) {
                RECT client{};
                GetClientRect(ctx_.Handle, &client);
                FillRect(reinterpret_cast<HDC>(message.WParam), &client, ctx_.Skin->BackgroundBrush);
                message.Result = 1;
            }
            return true;
        case WM_NCDESTROY:
            // The state is ssDestroying while unskinning runs and ssDestroyed once the previous
            // procedure has seen the message, so code running in between can tell the two apart.
            ctx_.SkinState = ssDestroying;
            UnskinForDestroy();
            CallDefault(message);
            ctx_.SkinState = ssDestroyed;
            return true;
        case WM_NCACTIVATE:
            // MDI children, and windows in any state but attached, let the message go on to stage
            // two.
            if (ctx_.SkinState != ssAttached || ctx_.Frame.IsMdiChild()) return false;
            message.Result = 0;
            return true;
        case kThemeCaptionMessage:
            message.Result = 0;
            return true;
        case WM_INITMENUPOPUP:
            // Menu kind 2 marks the window's system menu and 1 any other popup. It is set before
            // the default handling runs.
            EnsureSkinManager().SetMenuKind(reinterpret_cast<HMENU>(message.WParam) == ctx_.SystemMenu ? 2 : 1);
            CallDefault(message);
            return true;
        case WM_CTLCOLORBTN:
            CallDefault(message);
            // A plain window's buttons draw their text over a transparent background.
            if (form_ == nullptr) SetBkMode(reinterpret_cast<HDC>(message.WParam), TRANSPARENT);
            return true;
        case WM_CTLCOLORSTATIC:
            CallDefault(message);
            if (form_ == nullptr) {
                SetBkMode(reinterpret_cast<HDC>(message.WParam), TRANSPARENT);
                // A plain window's static controls get the skin's background brush, so they match
                // the skinned client area.
                message.Result = reinterpret_cast<LRESULT>(ctx_.Skin->BackgroundBrush);
            }
            return true;
        case SKIN_START:
            HandleSkinStart();
            message.Result = 0;
            return true;
        case SKIN_RESKINSCROLL:
            ControlDispatch(*this).ReskinScrollbar(reinterpret_cast<HWND>(message.WParam));
            message.Result = 0;
            return true;
        case SKIN_QUERY:
            message.Result = 1;
            // Besides answering 1, the window posts SKIN_APPLIED carrying kSkinMagic to itself.
            PostMessageW(ctx_.Handle, SKIN_APPLIED, 0, kSkinMagic);
            return true;
        default:
            return false;
    }
}

void TWinSkinForm::DispatchStageTwo(tk::TMessage& message) {
    // Child windows other than MDI children keep the native behaviour in stage two.
    if (isChild_ && !ctx_.Frame.IsMdiChild()) {
        CallDefault(message);
        return;
    }
    switch (message.Msg) {
        case WM_SIZE:
            HandleSize(message);
            return;
        case WM_ACTIVATE:
            // The activation is recorded and the loop breaks, so the message still reaches the
            // frame messages or the default below.
            ctx_.Frame.WindowActive = LOWORD(message.WParam) != WA_INACTIVE;
            break;
        case WM_NCACTIVATE:
            ctx_.Frame.WindowActive = message.WParam != 0;
            break;
        case WM_GETMINMAXINFO:
            HandleGetMinMaxInfo(message);
            return;
        case WM_WINDOWPOSCHANGED:
            // The window state is read again before the message is passed on.
            ReadWindowState(ctx_);
            CallDefault(message);
            return;
        case WM_COMMAND:
            HandleCommand(message);
            return;
        case WM_SYSCOMMAND:
            HandleSysCommand(message);
            return;
        case SKIN_OPENMENUAT:
            HandleOpenMenuAt(message);
            return;
        case tk::CM_MENUCHANGED:
            HandleMenuChanged(message);
            return;
        default:
            break;
    }
    const bool maximizedMdiChild = ctx_.Frame.IsMdiChild() && ctx_.Frame.WindowState == wsMaximized;
    // Before SKIN_START the state is still ssAttached, so for example WM_NCHITTEST goes to the
    // default; afterwards it goes to HandleNCHitTest. A maximized MDI child always uses the
    // default, as do messages that DispatchFrameMessages does not take.
    if (maximizedMdiChild || ctx_.SkinState == ssAttached || !DispatchFrameMessages(message)) CallDefault(message);
}

// The painting and non-client mouse messages; false for every other message.
bool TWinSkinForm::DispatchFrameMessages(tk::TMessage& message) {
    // This adapter lets the shared frame handlers call the previous procedure.
    const CallDefaultProc callDefault = [this](tk::TMessage& m) { CallDefault(m); };
    switch (message.Msg) {
        case WM_DRAWITEM:
            HandleDrawItem(message);
            return true;
        case WM_MEASUREITEM:
            HandleMeasureItem(message);
            return true;
        case WM_WINDOWPOSCHANGING:
            // Returning false sends this message on to the default in DispatchStageTwo.
            return false;
        case WM_NCCALCSIZE:
            HandleNCCalcSize(ctx_, message, callDefault);
            return true;
        case WM_NCPAINT:
            HandleNCPaint(ctx_, message, callDefault);
            return true;
        case SKIN_PAINTFRAME:
            PaintNonClient(ctx_, nullptr);
            message.Result = 0;
            return true;
        case WM_NCHITTEST:
            HandleNCHitTest(message);
            return true;
        case WM_NCMOUSEMOVE:
            HandleNCMouseMove(message);
            return true;
        case WM_NCLBUTTONDOWN:
            HandleNCLButtonDown(message);
            return true;
        case WM_NCLBUTTONUP:
            HandleNCLButtonUp(message);
            return true;
        case WM_NCLBUTTONDBLCLK:
            HandleNCLButtonDblClk(message);
            return true;
        case WM_NCRBUTTONDOWN:
            HandleNCRButtonDown(message);
            return true;
        case WM_NCACTIVATE:
            HandleNCActivate(message);
            return true;
        default:
            return false;
    }
}

// The native caption is never drawn: the skinned frame repaints in its new activation.
void TWinSkinForm::HandleNCActivate(tk::TMessage& message) {
    ctx_.Frame.WindowActive = message.WParam != 0;
    // The hover timer runs only while the window is active.
    if (hoverTimer_ != nullptr) hoverTimer_->SetEnabled(ctx_.Frame.WindowActive);
    if (ctx_.Frame.FormKind == fkMdiFrame && ctx_.MdiClient != nullptr)
        SendMessageW(ctx_.MdiClient, WM_NCACTIVATE, message.WParam, 0);
    if (ctx_.Frame.IsMdiChild()) CallDefault(message);
    // A maximized MDI child's frame is not repainted here.
    if (!(ctx_.Frame.IsMdiChild() && ctx_.Frame.WindowState == wsMaximized)) PaintNonClient(ctx_, nullptr);
    // TRUE lets Windows carry out the activation change.
    message.Result = 1;
}

// The toolkit put a changed menu back on the window: the bar takes it over again.
void TWinSkinForm::HandleMenuChanged(tk::TMessage& message) {
    // The form's own handling puts its menu back on the window and redraws the bar; the skin
    // paints no frame meanwhile, so the native bar never shows for that moment.
    const bool painting = ctx_.Skin->NcPaintEnabled;
    // Painting is switched off around the default handling, and the old setting is put back on
    // both the normal path and the exception path.
    ctx_.Skin->NcPaintEnabled = false;
    try {
        CallDefault(message);
    } catch (...) {
        ctx_.Skin->NcPaintEnabled = painting;
        throw;
    }
    ctx_.Skin->NcPaintEnabled = painting;
    HMENU menu = GetMenu(ctx_.Handle);
    if (menu == nullptr) return;
    // The bar takes over the new menu only when the skin's MenuUpdate allows it.
    if (ctx_.MenuBar != nullptr && ctx_.Skin->MenuUpdate()) {
        ctx_.MenuBar->MenuHandle = menu;
        ctx_.MenuBar->BuildFromWindowMenu();
    }
    // The menu is taken off the window, so only the skinned bar shows and the native bar takes no
    // space.
    SetMenu(ctx_.Handle, nullptr);
}

}  // namespace skin
