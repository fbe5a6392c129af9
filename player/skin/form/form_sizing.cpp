// The skinned frame's geometry and the native styles that go with it: border sizes and caption
// buttons from the skin, the window size the frame needs, the stripped caption style, and the
// window state as the caption buttons and system commands change it.
#include <algorithm>
#include <string>

#include "caption_style.h"
#include "form.h"
#include "model_views.h"
#include "skin_data.h"
#include "skin_manager_seam.h"
#include "skin_menu_bar.h"
#include "win_skin_form.h"

namespace skin {

void TWinSkinForm::FreeCaptionButtons() {
    // Cleared only when the hot object is a caption button, because clear() below destroys those
    // buttons and the pointer would dangle.
    if (hotObject_ != nullptr && dynamic_cast<TWinSysButton*>(hotObject_) != nullptr) hotObject_ = nullptr;
    ctx_.SysButtons.clear();
}

// Does nothing without skin data or with NoSkin. Otherwise it copies the four border sizes and
// rebuilds one enabled TWinSysButton per caption entry of the skin. Icon-action entries get the
// window icon as their picture, and as the app icon, when those are empty, and their Frame is set
// to 1.
void TWinSkinForm::ComputeBorders() {
    TSkinData* data = ctx_.Skin;
    if (data == nullptr || data->NoSkin) return;
    FormFrameState& frame = ctx_.Frame;
    // A border picture without frames counts as one frame, so a broken skin cannot divide by 0.
    const BorderSizes sizes = skin::ComputeBorderSizes(*data, frame.BorderKind);
    frame.BorderLeft = sizes.Left;
    frame.BorderTop = sizes.Top;
    frame.BorderRight = sizes.Right;
    frame.BorderBottom = sizes.Bottom;
    // A frame without a caption has no room for a menu bar.
    if (!frame.HasCaption()) frame.MenuBarHeight = 0;

    FreeCaptionButtons();
    for (const auto& entry : data->CaptionButtons) {
        auto button = std::make_unique<TWinSysButton>(this, entry.get());
        button->Enabled = true;
        if (IsIconAction(entry->Action)) {
            LoadIcon();
            if (entry->Image.Empty()) entry->Image.Assign(&iconBitmap_);
            if (data->AppIcon.Empty()) data->AppIcon.Assign(&iconBitmap_);
            entry->Frame = 1;
        }
        ctx_.SysButtons.push_back(std::move(button));
    }
}

// A maximized window only gets its frame recalculated. Otherwise the outer size is the client size
// plus borders plus menu bar. For example, a client of 300x200 with borders 4/30/4/4 and a bar of
// 20 gives 308x254. With keepClient false the form's client size is used instead. A non-MDI form's
// ClientHeight of 220 then loses the bar's 20 and gains it back, still giving 254.
void TWinSkinForm::ResizeToSkin(bool keepClient) {
    const FormFrameState& f = ctx_.Frame;
    if (f.WindowState == wsMaximized) {
        FrameChanged();
        return;
    }
    HWND window = ctx_.Handle;
    RECT client{};
    GetClientRect(window, &client);
    int clientWidth = client.right, clientHeight = client.bottom;
    int width = clientWidth + f.BorderLeft + f.BorderRight;
    if (!keepClient && form_ != nullptr) {
        width = form_->ClientWidth() + f.BorderLeft + f.BorderRight;
        clientHeight = form_->ClientHeight() - (f.IsMdiChild() ? 0 : f.MenuBarHeight);
    }
    const int height = clientHeight + f.BorderTop + f.BorderBottom + f.MenuBarHeight;
    // Only a dialog's first sizing is widened for its caption.
    if (f.IsDialog && !keepClient) width = WidenForCaption(width);
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_FRAMECHANGED | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE);
}

// A dialog (a message box, mostly) narrower than its caption text between the title margins is
// widened to show it, and its controls move right by half the extra width to stay centred.
int TWinSkinForm::WidenForCaption(int width) {
    HWND window = ctx_.Handle;
    // The buffer includes room for the terminator and is trimmed to the count actually copied.
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    HDC dc = GetWindowDC(window);
    // The text is measured in the caption font, and the old font is put back before the DC is
    // released.
    HGDIOBJ oldFont = SelectObject(dc, captionFont_.Handle());
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    titleTextWidth_ = extent.cx;

    const TDataSkinTitle* title = ctx_.Skin->Title.get();
    // For example, margins of 40 and 50 with text 200 wide need 290. A width of 250 gives a shift
    // of 20, so each child moves 20 right and 290 is returned. An odd extra width rounds down, so
    // 41 still gives 20.
    const int needed = (title != nullptr ? title->LeftWidth + title->RightWidth : 0) + titleTextWidth_;
    if (width >= needed) return width;
    const int shift = (needed - width) / 2;
    // Only direct children are moved, and each keeps its size.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r{};
        GetWindowRect(child, &r);
        // Screen coordinates are turned into the parent's client coordinates, which SetWindowPos
        // expects for a child.
        POINT origin{r.left, r.top};
        ScreenToClient(window, &origin);
        SetWindowPos(child, nullptr, origin.x + shift, origin.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING | SWP_NOACTIVATE);
    }
    return needed;
}

void TWinSkinForm::SetCaptionStyle(bool on) {
    const auto style = static_cast<uint32_t>(GetWindowLongW(ctx_.Handle, GWL_STYLE));
    // CaptionStyle yields a value only when the style must change. The new style is then written
    // and cached in WindowStyle; otherwise nothing is touched.
    if (auto changed = CaptionStyle(style, ctx_.Frame.BorderIcons, on)) {
        SetWindowLongW(ctx_.Handle, GWL_STYLE, static_cast<LONG>(*changed));
        ctx_.Frame.WindowStyle = *changed;
    }
}

// The default runs first, then the size type updates the recorded state; other size types leave
// it. Region and frame are refreshed only in ssSkinned or ssRecoloring, so sizing done during
// ssFirstSizing does not refresh them.
void TWinSkinForm::HandleSize(tk::TMessage& message) {
    CallDefault(message);
    FormFrameState& f = ctx_.Frame;
    switch (message.WParam) {
        case SIZE_RESTORED:
            f.WindowState = wsNormal;
            break;
        case SIZE_MINIMIZED:
            f.WindowState = wsMinimized;
            break;
        case SIZE_MAXIMIZED:
            f.WindowState = wsMaximized;
            break;
        default:
            break;
    }
    if (f.IsMdiChild()) NoteMdiChildSize(message.WParam);
    if (f.WindowState == wsMinimized) return;
    // While a child is maximized every child shows the native frame (MaximizedMdiChildShown).
    if (f.IsMdiChild() && (f.WindowState != wsNormal || EnsureSkinManager().MaxMdiChildShown())) return;
    if (ctx_.SkinState == ssSkinned || ctx_.SkinState == ssRecoloring) RefreshRegionAndFrame(ctx_);
}

void TWinSkinForm::HandleGetMinMaxInfo(tk::TMessage& message) {
    CallDefault(message);
    // After the default, the state is read back so the caption style follows the window's actual
    // state.
    ReadWindowState(ctx_);
    SetCaptionStyle(WantsNativeCaption(ctx_.Frame));
}

// The skinned system menu sends its system commands as WM_COMMAND.
void TWinSkinForm::HandleCommand(tk::TMessage& message) {
    switch (LOWORD(message.WParam)) {
        case SC_SIZE:
        case SC_MOVE:
        case SC_MINIMIZE:
        case SC_MAXIMIZE:
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
        case SC_CLOSE:
        case SC_RESTORE:
            // Posted, so the system command runs after this WM_COMMAND has returned.
            PostMessageW(ctx_.Handle, WM_SYSCOMMAND, LOWORD(message.WParam), 0);
            message.Result = 0;
            return;
        default:
            CallDefault(message);
            return;
    }
}

void TWinSkinForm::HandleSysCommand(tk::TMessage& message) {
    // The low four bits of a WM_SYSCOMMAND wParam are used by the system, so they are masked off
    // before comparing.
    const UINT command = static_cast<UINT>(message.WParam) & 0xFFF0;
    FormFrameState& f = ctx_.Frame;
    // A key of 0 opens the first bar button and any other key opens the matching accelerator's
    // button. Space instead opens the skinned system menu at the client origin. A dash, a mouse
    // capture or no match falls through to the default.
    if (!inMenuLoop_ && command == SC_KEYMENU) {
        const auto key = static_cast<wchar_t>(message.LParam);
        if (key != L' ' && key != L'-' && GetCapture() == nullptr && ctx_.MenuBar != nullptr) {
            TMenuBtn* item = nullptr;
            if (key == 0) item = ctx_.MenuBar->Buttons.empty() ? nullptr : ctx_.MenuBar->Buttons.front().get();
            else item = ctx_.MenuBar->FindByAccelerator(key);
            if (item != nullptr) {
                ctx_.MenuBar->OpenMenuButton(*item);
                message.Result = 1;
                return;
            }
        }
        if (key == L' ') {
            POINT origin{0, 0};
            ClientToScreen(ctx_.Handle, &origin);
            ShowSysMenu(origin);
            // Answered: the default would open the native system menu after the skinned one.
            message.Result = 0;
            return;
        }
    }
    // The recorded state changes before the default acts, so handlers reached during the command
    // already see the new state.
    if (command == SC_MINIMIZE) {
        const bool wasMaximized = f.WindowState == wsMaximized;
        f.WindowState = wsMinimized;
        if (f.IsMdiChild()) {
            SetCaptionStyle(true);
            // A maximized child minimized (its button in the frame's bar) leaves no maximized
            // child behind: the other children get their skinned frames back.
            ISkinManager& manager = EnsureSkinManager();
            if (wasMaximized && manager.MaxMdiChildShown()) manager.SetMaximizedMdiChild(false);
        }
    } else if (command == SC_MAXIMIZE) {
        f.WindowState = wsMaximized;
    } else if (command == SC_RESTORE) {
        f.WindowState = wsNormal;
        if (f.IsMdiChild()) {
            SetCaptionStyle(false);
            ISkinManager& manager = EnsureSkinManager();
            if (manager.MaxMdiChildShown()) manager.SetMaximizedMdiChild(false);
        }
    }
    CallDefault(message);
}

// Acts as a toggle: an already maximized window is restored. An MDI child tells the manager before
// the maximize is posted.
void TWinSkinForm::Maximize() {
    if (ctx_.Frame.WindowState == wsMaximized) {
        Restore();
        return;
    }
    if (ctx_.Frame.IsMdiChild()) EnsureSkinManager().SetMaximizedMdiChild(true);
    ctx_.Frame.WindowState = wsMaximized;
    PostMessageW(ctx_.Handle, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
    hotObject_ = nullptr;
}

// Also a toggle, with the system menu's style switched before the minimize is posted.
void TWinSkinForm::Minimize() {
    if (ctx_.Frame.WindowState == wsMinimized) {
        Restore();
        return;
    }
    ctx_.Frame.WindowState = wsMinimized;
    SetSysMenuStyle(ctx_, false);
    PostMessageW(ctx_.Handle, WM_SYSCOMMAND, SC_MINIMIZE, 0);
}

// The state is recorded at once, but the restore itself happens later from the posted command.
void TWinSkinForm::Restore() {
    ctx_.Frame.WindowState = wsNormal;
    PostMessageW(ctx_.Handle, WM_SYSCOMMAND, SC_RESTORE, 0);
}

bool TWinSkinForm::HasCloseItem() const {
    const bool nineX = (Version & 0x80000000u) != 0;
    const bool nt4 = !nineX && (Version & 0xFF) < 5;
    // In the two version cases computed above the answer is true without looking. Otherwise the
    // system menu must exist and hold an SC_CLOSE item, looked up by command.
    if (nt4 || nineX) return true;
    MENUITEMINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = MIIM_STATE;
    return ctx_.SystemMenu != nullptr && GetMenuItemInfoA(ctx_.SystemMenu, SC_CLOSE, FALSE, &info) != FALSE;
}

}  // namespace skin
