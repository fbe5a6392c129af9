/*
 * Wraps a Win32 thread whose entry point, ThreadStart, runs Execute, keeps any escaping exception,
 * records completion and may delete the object. Synchronize sends a stack-held request to the
 * application window, where the handler runs RunSynchronizeRequest on the GUI thread.
 */
#include "thread.h"

#include <objbase.h>

#include "application.h"
#include "exceptions.h"

namespace tk {
namespace {
// Lives on the worker's stack; this is valid because SendMessageA does not return until the
// request has been handled.
struct SynchronizeRequest {
    const std::function<void()>* method;
    std::exception_ptr error;
};
}  // namespace

TK_CLASS_INFO(TThread, TObject)

TThread::TThread(bool createSuspended, bool initializeCom) : initializeCom_(initializeCom) {
    handle_ = CreateThread(nullptr, 0, &TThread::ThreadStart, this, CREATE_SUSPENDED, &threadId_);
    if (handle_ == nullptr) throw EThread(L"Thread creation error");
    if (!createSuspended) Start();
}

TThread::~TThread() {
    if (handle_ != nullptr) {
        if (!finished_) {
            Terminate();
            // The thread is resumed in case it was never started, since otherwise the wait would
            // not end. If ResumeThread fails, the wait is skipped.
            if (ResumeThread(handle_) != static_cast<DWORD>(-1)) WaitForSingleObject(handle_, INFINITE);
        }
        CloseHandle(handle_);
    }
}

void TThread::Start() {
    ResumeThread(handle_);
}

DWORD TThread::WaitFor() {
    WaitForSingleObject(handle_, INFINITE);
    return returnValue_;
}

DWORD WINAPI TThread::ThreadStart(void* self) {
    auto* thread = static_cast<TThread*>(self);
    // COM is initialized on the new thread itself, for the length of Execute.
    if (thread->initializeCom_) CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    try {
        thread->Execute();
    } catch (...) {
        thread->fatalException_ = std::current_exception();
    }
    if (thread->initializeCom_) CoUninitialize();
    // The result is read before finished_ is set and before the object may delete itself.
    DWORD result = thread->returnValue_;
    thread->finished_ = true;
    if (thread->freeOnTerminate_) delete thread;
    return result;
}

void TThread::Synchronize(const std::function<void()>& method) {
    if (Application == nullptr || Application->Handle() == nullptr ||
        GetCurrentThreadId() == Application->MainThreadId()) {
        method();
        return;
    }
    SynchronizeRequest request{&method, nullptr};
    SendMessageA(Application->Handle(), WM_TK_SYNCHRONIZE, 0, reinterpret_cast<LPARAM>(&request));
    if (request.error) std::rethrow_exception(request.error);
}

void RunSynchronizeRequest(LPARAM lparam) {
    auto* request = reinterpret_cast<SynchronizeRequest*>(lparam);
    try {
        (*request->method)();
    } catch (...) {
        request->error = std::current_exception();
    }
}

}  // namespace tk
