/*
 * Runs component timers on the GUI thread through a single message-only window. Each TTimer takes
 * a fresh id from a counter and registers itself in a map from id to timer. UpdateTimer kills and
 * re-arms a SetTimer on that window whenever Enabled or Interval changes or loading ends. WM_TIMER
 * reaches UtilWindowProc, which finds the timer by id and runs OnTimer under GuardCallback.
 */
#include "timer.h"

#include <map>

#include "error_report.h"
#include "property_setter.h"
#include "window_class.h"

namespace tk {
namespace {
std::map<UINT_PTR, TTimer*>& Timers() {
    static auto* timers = new std::map<UINT_PTR, TTimer*>();
    return *timers;
}

UINT_PTR NextTimerId() {
    static UINT_PTR next = 0;
    return ++next;
}
}  // namespace

TK_CLASS_INFO(TTimer, TComponent)

HWND UtilWindow(WNDPROC proc) {
    // The window is built on the first call only; every later call returns that same window,
    // whatever proc it passes.
    static HWND window = [proc] {
        EnsureUtilityClass("TUtilWindow", proc);
        return CreateWindowExA(0, "TUtilWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                               nullptr);
    }();
    return window;
}

LRESULT CALLBACK TTimer::UtilWindowProc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam) {
    if (msg == WM_TIMER) {
        auto found = Timers().find(wparam);
        if (found != Timers().end()) {
            TTimer* timer = found->second;
            GuardCallback([&] {
                if (timer->OnTimer) timer->OnTimer(timer);
            });
        }
        return 0;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
}

TTimer::TTimer(TComponent* owner) : TComponent(owner), id_(NextTimerId()) {
    Timers()[id_] = this;
    UpdateTimer();
}

TTimer::~TTimer() {
    BeginDestroy();
    // The map entry is erased as well, so a WM_TIMER that still carries this id finds nothing to
    // call.
    if (running_) KillTimer(UtilWindow(UtilWindowProc), id_);
    Timers().erase(id_);
}

void TTimer::SetEnabled(bool v) {
    SetProperty(enabled_, v, this, &TTimer::UpdateTimer);
}

void TTimer::SetInterval(unsigned v) {
    SetProperty(interval_, v, this, &TTimer::UpdateTimer);
}

void TTimer::Loaded() {
    TComponent::Loaded();
    UpdateTimer();
}

void TTimer::UpdateTimer() {
    HWND util = UtilWindow(UtilWindowProc);
    if (running_) KillTimer(util, id_);
    running_ = false;
    // A timer being read from its form starts once the form is loaded.
    if (enabled_ && interval_ != 0 && !Loading()) running_ = SetTimer(util, id_, interval_, nullptr) != 0;
}

}  // namespace tk
