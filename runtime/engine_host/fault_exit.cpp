#include "fault_exit.h"

#if defined(_WIN32)
#include <windows.h>

namespace {
LONG WINAPI EndWithFaultCode(EXCEPTION_POINTERS* pointers) {
    ::TerminateProcess(::GetCurrentProcess(), pointers->ExceptionRecord->ExceptionCode);
    return EXCEPTION_EXECUTE_HANDLER;  // not reached
}
}  // namespace

void EndProcessOnUnhandledFault() {
    ::SetUnhandledExceptionFilter(EndWithFaultCode);
}
#else
// Natively the fault's signal keeps its default action, which already ends the process.
void EndProcessOnUnhandledFault() {}
#endif
