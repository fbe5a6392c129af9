// The MDI paths of the form skinner. An MDI frame's "MDIClient" child gets a procedure of the
// skinner in front of it, so the frame hears when children come and go and when the frame's menu
// changes; a maximized child shows its minimize, restore and close buttons at the end of the
// frame's skinned menu bar (the frame's own menu is off the window, so the system cannot put them
// there), and those buttons act on the active child. A child's skinner gives its native caption
// back while a child is maximized and takes it off again afterwards.
#include "procedure_relay.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {

namespace {

constexpr int kMenuBarButtons = 100;  // Visibility of the buttons the menu bar shows
constexpr UINT kRedrawFrame = RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME;
constexpr uint32_t kScrollStyles = WS_HSCROLL | WS_VSCROLL;

}  // namespace

void TWinSkinForm::FindMdiClient() {
    ctx_.Frame.FormKind = fkOrdinary;
    ctx_.MdiClient = FindWindowExW(ctx_.Handle, nullptr, L"MDIClient", nullptr);
    if (ctx_.MdiClient == nullptr) return;
    ctx_.Frame.FormKind = fkMdiFrame;
    EnsureSkinManager().SetMdiClient(ctx_.MdiClient, form_);
}

void TWinSkinForm::HookMdiClient() {
    if (ctx_.Frame.FormKind != fkMdiFrame || ctx_.MdiClient == nullptr || clientRelay_ != nullptr) return;
    menuUpdateSaved_ = ctx_.Skin->MenuUpdate();
    clientRelay_ = ProcedureRelay::InstallFor(tk::MakeWndMethod<TWinSkinForm, &TWinSkinForm::ClientWindowProc>(this),
                                              ctx_.MdiClient, false);
    if (clientRelay_ != nullptr) oldClientProc_ = clientRelay_->OldWndProc();
}

void TWinSkinForm::ReleaseMdiClient() {
    if (clientRelay_ == nullptr) return;
    clientRelay_->Release();
    clientRelay_ = nullptr;
    // The manager must not post to a client that is no longer this frame's.
    if (ISkinManager* manager = SkinManager())
        if (manager->MdiClientWindow() == ctx_.MdiClient) manager->SetMdiClient(nullptr, nullptr);
}

void TWinSkinForm::CallClientDefault(tk::TMessage& message) {
    message.Result = CallWindowProcA(oldClientProc_, ctx_.MdiClient, message.Msg, message.WParam, message.LParam);
}

void TWinSkinForm::ClientWindowProc(tk::TMessage& message) {
    ISkinManager& manager = EnsureSkinManager();
    switch (message.Msg) {
        case WM_NCDESTROY:
            CallClientDefault(message);
            ReleaseMdiClient();
            // Its children are gone with it: none of them is maximized any more.
            manager.SetMaximizedMdiChild(false);
            return;
        case WM_NCCALCSIZE:
            // The skinned frame has no room for the client's own scroll bars unless the skin asks.
            if (ctx_.SkinFrame && (ctx_.Skin->Options() & SetBit(xoMDIScrollbar)) == 0) {
                const auto style = static_cast<uint32_t>(GetWindowLongW(ctx_.MdiClient, GWL_STYLE));
                if ((style & kScrollStyles) != 0)
                    SetWindowLongW(ctx_.MdiClient, GWL_STYLE, static_cast<LONG>(style & ~kScrollStyles));
            }
            CallClientDefault(message);
            return;
        case WM_MDICREATE:
            ctx_.Skin->SetMenuUpdate(false);
            CallClientDefault(message);
            return;
        case WM_MDIDESTROY:
            CallClientDefault(message);
            if (!ctx_.SkinFrame) return;
            manager.SetMaximizedMdiChild(IsMdiChildMaximized(ctx_));
            if (SendMessageW(ctx_.MdiClient, WM_MDIGETACTIVE, 0, 0) == 0 && ctx_.MenuBar != nullptr) {
                ctx_.Skin->SetMenuUpdate(menuUpdateSaved_);
                RebuildMdiMenuBar();
            }
            // The bar loses the buttons of a maximized child that went.
            PaintNonClient(ctx_, nullptr);
            return;
        case WM_MDITILE:
        case WM_MDICASCADE:
            if (ctx_.SkinFrame && manager.MaxMdiChildShown()) manager.SetMaximizedMdiChild(false);
            CallClientDefault(message);
            return;
        case WM_MDISETMENU:
            CallClientDefault(message);
            if (!ctx_.SkinFrame) return;
            if (message.WParam != 0 && ctx_.MenuBar != nullptr) RebuildMdiMenuBar();
            SetMenu(ctx_.Handle, nullptr);
            return;
        case SKIN_REDRAW:
            RedrawWindow(ctx_.Handle, nullptr, nullptr, kRedrawFrame);
            message.Result = 0;
            return;
        default:
            CallClientDefault(message);
            return;
    }
}

void TWinSkinForm::RebuildMdiMenuBar() {
    if (ctx_.MenuBar == nullptr) return;
    if (HMENU menu = GetMenu(ctx_.Handle)) ctx_.MenuBar->MenuHandle = menu;
    ctx_.MenuBar->RebuildForMdi();
}

void TWinSkinForm::SendToActiveMdiChild(UINT command) {
    if (ctx_.Frame.FormKind != fkMdiFrame || ctx_.MdiClient == nullptr) return;
    auto child = reinterpret_cast<HWND>(SendMessageW(ctx_.MdiClient, WM_MDIGETACTIVE, 0, 0));
    if (child == nullptr) return;
    hotObject_ = nullptr;
    SendMessageW(child, WM_SYSCOMMAND, command, 0);
    // The bar shows the child's buttons only while it is still maximized.
    if (IsWindow(ctx_.Handle)) PaintNonClient(ctx_, nullptr);
}

std::vector<TWinSysButton*> TWinSkinForm::MenuBarButtons() const {
    std::vector<TWinSysButton*> buttons;
    const FormFrameState& f = ctx_.Frame;
    if (f.FormKind != fkMdiFrame || !f.MdiChildMaximized || ctx_.MenuBar == nullptr) return buttons;
    for (const auto& button : ctx_.SysButtons)
        if (button->Visible && button->Skin != nullptr && button->Skin->Visibility == kMenuBarButtons &&
            !button->Skin->Image.Empty())
            buttons.push_back(button.get());
    return buttons;
}

void TWinSkinForm::MenuBarShowsMdiChildButtons() {
    EnsureSkinManager().SetMaximizedMdiChild(true);
}

// While a child is maximized every child shows the native caption (the system draws the
// maximized one's frame inside the client, the others are hidden behind it); afterwards each
// that is not minimized gets its skinned frame back.
void TWinSkinForm::MaximizedMdiChildShown(bool shown) {
    if (!ctx_.Frame.IsMdiChild() || !ctx_.SkinFrame) return;
    if (ctx_.SkinState == ssDestroying || ctx_.SkinState == ssDestroyed || !IsWindow(ctx_.Handle)) return;
    if (shown) {
        RemoveWindowRegion(ctx_);
        SetCaptionStyle(true);
        return;
    }
    if (ctx_.Frame.WindowState == wsMinimized) {
        SetCaptionStyle(true);
        return;
    }
    ctx_.Frame.WindowState = wsNormal;
    UpdateWindowRegion(ctx_);
    SetCaptionStyle(false);
    if (!ctx_.OwnRegion) FrameChanged();
}

// SKIN_START of an MDI child: a maximized one has its frame drawn by the system inside the
// client (the frame's bar shows its buttons), a minimized one keeps its native caption, and a
// normal one is sized to the skinned frame.
void TWinSkinForm::StartMdiChild() {
    switch (ctx_.Frame.WindowState) {
        case wsMaximized: {
            HWND client = EnsureSkinManager().MdiClientWindow();
            if (client == nullptr) client = GetParent(ctx_.Handle);
            PostMessageW(client, SKIN_REDRAW, reinterpret_cast<WPARAM>(ctx_.Handle), 0);
            break;
        }
        case wsMinimized:
            SetCaptionStyle(true);
            break;
        default:
            ctx_.SkinState = ssFirstSizing;
            ResizeToSkin(false);
            ctx_.SkinState = ssSkinned;
            RefreshRegionAndFrame(ctx_);
            break;
    }
    mdiChildWasMaximized_ = ctx_.Frame.WindowState == wsMaximized;
}

// A child that became maximized, or stopped being so, changes what the frame's bar shows: the
// frame is redrawn through its client once the change is done.
void TWinSkinForm::NoteMdiChildSize(WPARAM sizeType) {
    const bool maximized = sizeType == SIZE_MAXIMIZED;
    if (maximized == mdiChildWasMaximized_) return;
    mdiChildWasMaximized_ = maximized;
    if (HWND client = GetParent(ctx_.Handle))
        PostMessageW(client, SKIN_REDRAW, reinterpret_cast<WPARAM>(ctx_.Handle), 0);
}

}  // namespace skin
