#include "win_skin_pop_menu.h"

#include "draw_skin_bitmap.h"
#include "form_skinner_seam.h"
#include "object_instance.h"
#include "skin_data.h"
#include "skin_manager_seam.h"

namespace skin {
namespace {

// The menu's own border: the skin's margin covers it, the items are printed inside it.
constexpr int kMenuBorder = 3;
// GetDCEx flags for painting the frame: DCX_WINDOW | DCX_INTERSECTRGN | DCX_USESTYLE.
constexpr DWORD kFrameDcFlags = 0x10081;

bool IsNtFamily(uint32_t version) {
    return (version & 0x80000000u) == 0;
}

}  // namespace

std::unique_ptr<IPopupSkinner> MakePopupSkinner(HWND window, TSkinData* data) {
    auto skinner = std::make_unique<TWinSkinPopMenu>();
    skinner->Attach(window, data, nullptr);
    return skinner;
}

TWinSkinPopMenu::~TWinSkinPopMenu() {
    // The manager detaches first; this covers a skinner dropped without it while its window lives.
    if (Attached() && IsWindow(window_)) Detach();
    if (newWndProc_ != nullptr) tk::FreeObjectInstance(newWndProc_);
}

void TWinSkinPopMenu::Attach(HWND window, TSkinData* data, HMENU tag) {
    if (Attached()) return;
    WNDPROC instance = tk::MakeObjectInstance(this, &TWinSkinPopMenu::Procedure);
    if (instance == nullptr) return;
    window_ = window;
    skinData_ = data;
    menuTag_ = tag;
    newWndProc_ = instance;
    oldWndProc_ = reinterpret_cast<WNDPROC>(GetWindowLongA(window, GWL_WNDPROC));
    SetWindowLongA(window, GWL_WNDPROC, reinterpret_cast<LONG>(instance));
}

void TWinSkinPopMenu::Detach() {
    if (!Attached()) return;
    SetWindowLongA(window_, GWL_WNDPROC, reinterpret_cast<LONG>(oldWndProc_));
    tk::FreeObjectInstance(newWndProc_);
    newWndProc_ = nullptr;
    background_.SetSize(0, 0);
}

void TWinSkinPopMenu::CallDefault(tk::TMessage& message) {
    message.Result = CallWindowProcA(oldWndProc_, window_, message.Msg, message.WParam, message.LParam);
}

LRESULT __stdcall TWinSkinPopMenu::Procedure(void* self, HWND, UINT msg, WPARAM wparam, LPARAM lparam) {
    tk::TMessage message{msg, wparam, lparam, 0};
    static_cast<TWinSkinPopMenu*>(self)->WndProc(message);
    return message.Result;
}

void TWinSkinPopMenu::WndProc(tk::TMessage& message) {
    if (message.Msg == SKIN_QUERY) {
        message.Result = 1;  // also while skinning is off: a menu window never gets a second skinner
        return;
    }
    const ISkinManager* manager = SkinManager();
    if (manager == nullptr || !manager->Skinning()) {
        CallDefault(message);
        return;
    }
    // The window gives its procedure back first; the message still reaches it below, since
    // OldWndProc stays stored.
    if (message.Msg == WM_DESTROY) Detach();
    switch (message.Msg) {
        case WM_ERASEBKGND:
            HandleEraseBackground(message);
            return;
        case WM_NCPAINT:
            PaintFrame(message);
            return;
        case WM_PRINT:
            PrintMenu(message);
            return;
        default:
            CallDefault(message);
            return;
    }
}

// NT draws the menu's background itself unless the skin asks for its own; 9x menus must not
// erase over the items, so the message stops here.
void TWinSkinPopMenu::HandleEraseBackground(tk::TMessage& message) {
    if (!IsNtFamily(Version)) {
        message.Result = 0;
        return;
    }
    const bool skinBackground = skinData_ != nullptr && (skinData_->Options() & SetBit(xoMenuBG)) != 0;
    if (!skinBackground) CallDefault(message);
    message.Result = 1;
}

bool TWinSkinPopMenu::HasBackground() const {
    return skinData_ != nullptr && !skinData_->NoSkin && skinData_->MenuBackground != nullptr &&
           !skinData_->MenuBackground->Image.Empty();
}

bool TWinSkinPopMenu::ComposeBackground() {
    RECT window{};
    if (!GetWindowRect(window_, &window)) return false;
    SkinPicture picture = skinData_->MenuBackground->Picture();
    picture.frameCount = 1;
    picture.transparent = false;
    std::unique_ptr<tk::TBitmap> composed =
        DrawSkinBitmap(window.right - window.left, window.bottom - window.top, picture, 1);
    background_.Assign(composed.get());
    return true;
}

void TWinSkinPopMenu::PaintFrame(tk::TMessage& message) {
    if (!HasBackground()) {
        CallDefault(message);
        return;
    }
    // Region 0 or 1 means the whole window; a DC for that region would be clipped to the client.
    const auto region = reinterpret_cast<HRGN>(message.WParam);
    HDC dc = message.WParam > 1 ? GetDCEx(window_, region, kFrameDcFlags) : nullptr;
    if (dc == nullptr) dc = GetWindowDC(window_);
    if (dc == nullptr) return;
    if (ComposeBackground())
        BitBlt(dc, 0, 0, background_.Width(), background_.Height(), background_.Canvas().Handle(), 0, 0, SRCCOPY);
    ReleaseDC(window_, dc);
    message.Result = 0;
}

void TWinSkinPopMenu::PrintMenu(tk::TMessage& message) {
    if (!HasBackground() || !ComposeBackground()) {
        CallDefault(message);
        return;
    }
    const auto dc = reinterpret_cast<HDC>(message.WParam);
    const int width = background_.Width(), height = background_.Height();
    HRGN inside = CreateRectRgn(kMenuBorder, kMenuBorder, width - kMenuBorder, height - kMenuBorder);
    BitBlt(dc, 0, 0, width, height, background_.Canvas().Handle(), 0, 0, SRCCOPY);
    const int oldMode = SetBkMode(dc, TRANSPARENT);
    SelectClipRgn(dc, inside);
    CallDefault(message);
    SelectClipRgn(dc, nullptr);
    DeleteObject(inside);
    SetBkMode(dc, oldMode);
}

}  // namespace skin
