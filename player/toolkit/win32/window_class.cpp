/*
 * Registers each Win32 window class the layer needs, at most once per name per process, and
 * remembers for each name the procedure that window messages should default to. A lookup in a
 * process-wide map comes first, so repeated calls return the stored procedure without touching
 * Win32. Superclassing copies a system class's information under the toolkit name, and own classes
 * start from zeroed class information. Every registration failure becomes EOutOfResources.
 */
#include "window_class.h"

#include <commctrl.h>

#include <map>
#include <string>

#include "exceptions.h"
#include "text_convert.h"
#include "win_control.h"

namespace tk {
namespace {
// The map is allocated once and never destroyed, so lookups stay valid even during static
// destruction at exit. Utility classes are stored with a null procedure.
std::map<std::string, WNDPROC>& Registered() {
    static auto* registered = new std::map<std::string, WNDPROC>();
    return *registered;
}

void InitCommonControlsOnce() {
    // The static initialiser runs the lambda only on the first call, so the common controls are
    // initialised once per process; the result is not used.
    static bool done = [] {
        INITCOMMONCONTROLSEX init = {sizeof init,
                                     ICC_WIN95_CLASSES | ICC_TAB_CLASSES | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES};
        return InitCommonControlsEx(&init) != FALSE;
    }();
    (void)done;
}

[[noreturn]] void RegistrationFailed(const std::string& name) {
    throw EOutOfResources(L"Cannot register window class " + Utf8ToWide(name));
}
}  // namespace

WNDPROC EnsureWindowClass(const TCreateParams& params, WNDPROC layerProc) {
    auto found = Registered().find(params.WinClassName);
    // A name seen before returns its remembered procedure: the system procedure for a superclass,
    // null for an own or utility class.
    if (found != Registered().end()) return found->second;
    WNDCLASSA wc = {};
    WNDPROC systemProc = nullptr;
    if (params.SystemClass != nullptr) {
        InitCommonControlsOnce();
        if (!GetClassInfoA(nullptr, params.SystemClass, &wc)) RegistrationFailed(params.SystemClass);
        systemProc = wc.lpfnWndProc;
        // The copied system class may be global; the superclass drops that style so it is
        // registered as a class of this module only.
        wc.style &= ~CS_GLOBALCLASS;
    } else {
        wc.style = params.ClassStyle;
        // Own classes get the arrow cursor and keep a null background brush.
        wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    }
    wc.lpfnWndProc = layerProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = params.WinClassName.c_str();
    if (!RegisterClassA(&wc)) RegistrationFailed(params.WinClassName);
    // Recorded only after RegisterClassA succeeds, so a failed registration is retried on the next
    // call.
    Registered()[params.WinClassName] = systemProc;
    return systemProc;
}

void EnsureUtilityClass(const char* name, WNDPROC proc) {
    if (Registered().count(name) != 0) return;
    WNDCLASSA wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = name;
    if (!RegisterClassA(&wc)) RegistrationFailed(name);
    Registered()[name] = nullptr;
}

}  // namespace tk
