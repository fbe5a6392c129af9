/*
 * Drives the GUI side of the program. Initialize sets up OLE, the control property atom and a
 * hidden zero-size TApplication window with the program icon. Run then shows the main form and
 * loops on HandleMessage until terminated_ is set. Each queued message first goes to the
 * TApplicationEvents filters under GuardCallback, then to dialog-key routing to its form by
 * CM_DIALOGKEY, and only then is translated and dispatched. The hidden window's procedure also
 * runs WM_TK_SYNCHRONIZE requests. Terminate sets the flag and posts WM_QUIT.
 */
#include "application.h"

#include <ole2.h>

#include "application_events.h"
#include "control_atom.h"
#include "error_report.h"
#include "exceptions.h"
#include "screen.h"
#include "thread.h"
#include "window_class.h"

namespace tk {

// Made before the main block runs and never freed: nothing may depend on orderly shutdown.
TApplication* Application = new TApplication();

TK_CLASS_INFO(TApplication, TComponent)

namespace {
LRESULT CALLBACK ApplicationWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    // Requests arrive as messages to this window, so they run on the thread that created it in
    // Initialize.
    if (msg == WM_TK_SYNCHRONIZE) {
        RunSynchronizeRequest(lparam);
        return 0;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
}
}  // namespace

// The thread id is taken at construction, before main runs, and taken again when Initialize is
// called.
TApplication::TApplication() : TComponent(nullptr), mainThreadId_(GetCurrentThreadId()) {}

void TApplication::Initialize() {
    // Once the window exists, further calls do nothing.
    if (handle_ != nullptr) return;
    OleInitialize(nullptr);
    mainThreadId_ = GetCurrentThreadId();
    // The result is ignored; the call is made here so the property atom exists before any control
    // window does.
    ControlAtom();
    EnsureUtilityClass("TApplication", ApplicationWindowProc);
    handle_ = CreateWindowExA(0, "TApplication", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, GetModuleHandleA(nullptr),
                              nullptr);
    if (handle_ == nullptr) throw EOutOfResources(L"Error creating window");
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // MAINICON is loaded at 32 and 16 pixels. Without it the stock application icon is used, and a
    // missing small icon reuses the large one, so both WM_SETICON sizes get an icon.
    icon_ = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, 32, 32, 0));
    smallIcon_ = static_cast<HICON>(LoadImageA(instance, "MAINICON", IMAGE_ICON, 16, 16, 0));
    if (icon_ == nullptr) icon_ = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    if (smallIcon_ == nullptr) smallIcon_ = icon_;
    SendMessageA(handle_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon_));
    SendMessageA(handle_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
    // A title set before Initialize is applied here, because SetTitle writes to the window only
    // once it exists.
    if (!title_.empty()) SetWindowTextW(handle_, title_.c_str());
}

void TApplication::SetTitle(const std::wstring& title) {
    title_ = title;
    if (handle_ != nullptr) SetWindowTextW(handle_, title.c_str());
}

void TApplication::FormDestroyed(TCustomForm* form) {
    // Forgets a destroyed main form so MainForm does not return a freed pointer.
    if (form == mainForm_) mainForm_ = nullptr;
}

void TApplication::Run() {
    if (mainForm_ != nullptr) mainForm_->Show();
    while (!terminated_) HandleMessage();
}

void TApplication::HandleMessage() {
    MSG msg;
    // It waits only when the queue was empty and terminated_ is still false. A WM_QUIT that sets
    // the flag therefore ends Run's loop without blocking.
    if (!ProcessMessage(msg) && !terminated_) WaitMessage();
}

void TApplication::ProcessMessages() {
    MSG msg;
    // Drains until the queue is empty. A WM_QUIT read here sets terminated_, but draining goes on.
    while (ProcessMessage(msg)) {
    }
}

bool TApplication::ProcessMessage(MSG& msg) {
    if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    // WM_QUIT is consumed here and not dispatched; its only effect is the flag.
    if (msg.message == WM_QUIT) {
        terminated_ = true;
        return true;
    }
    DispatchOne(msg);
    return true;
}

void TApplication::DispatchOne(MSG& msg) {
    bool handled = false;
    GuardCallback([&] { handled = DispatchApplicationMessage(msg); });
    if (handled) return;
    // A key that the form takes as a dialog key is neither translated nor dispatched, so the
    // focused control does not also get it.
    if (IsDialogKey(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

bool TApplication::IsDialogKey(const MSG& msg) {
    // Candidates are any WM_SYSKEYDOWN and the key-down of Tab, Enter, Escape or one of the four
    // arrows in VK_LEFT..VK_DOWN.
    bool candidate =
        msg.message == WM_SYSKEYDOWN ||
        (msg.message == WM_KEYDOWN && (msg.wParam == VK_TAB || msg.wParam == VK_RETURN || msg.wParam == VK_ESCAPE ||
                                       (msg.wParam >= VK_LEFT && msg.wParam <= VK_DOWN)));
    if (!candidate) return false;
    // If the window under the message is not a toolkit control, its root ancestor is tried. That
    // way a native child window without the property still reaches its form.
    TCustomForm* form = GetParentForm(ControlOfWindow(msg.hwnd));
    if (form == nullptr) {
        HWND top = GetAncestor(msg.hwnd, GA_ROOT);
        form = DynamicCast<TCustomForm>(ControlOfWindow(top));
    }
    if (form == nullptr || !form->HandleAllocated()) return false;
    // A nonzero CM_DIALOGKEY result means the form used the key.
    return SendMessageA(form->Handle(), CM_DIALOGKEY, msg.wParam, msg.lParam) != 0;
}

void TApplication::Terminate() {
    terminated_ = true;
    // The posted WM_QUIT also wakes a loop blocked in WaitMessage, so it can see the flag.
    PostQuitMessage(0);
}

void TApplication::HandleException(const Exception& error) {
    tk::HandleException(error);
}

int TApplication::MessageBox(const std::wstring& text, const std::wstring& caption, UINT flags) {
    return MessageBoxW(DialogOwner(), text.c_str(), caption.c_str(), flags);
}

HWND TApplication::DialogOwner() const {
    // Message boxes are owned by the active form when there is one, so they appear over it.
    if (Screen != nullptr)
        if (TCustomForm* active = Screen->ActiveForm()) return active->Handle();
    return handle_;
}

int TApplication::Win32Platform() {
    OSVERSIONINFOA info = {};
    // GetVersionExA needs the structure size set before the call.
    info.dwOSVersionInfoSize = sizeof info;
    GetVersionExA(&info);
    return static_cast<int>(info.dwPlatformId);
}

// Unlike ProcessMessages, WM_QUIT is dispatched like any other message and does not set
// terminated_.
void ProcessThreadMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace tk
