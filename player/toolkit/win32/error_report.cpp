/*
 * Reports errors that reach the layer: application OnException handlers come first, then an
 * installed reporter function, and otherwise a message box. HandleCurrentException rethrows the
 * active exception to sort it by type.
 */
#include "error_report.h"

#include <windows.h>

#include "application.h"
#include "application_events.h"
#include "exceptions.h"
#include "text_convert.h"

namespace tk {
namespace {
ErrorReporter& Reporter() {
    static ErrorReporter* reporter = new ErrorReporter();  // never freed: no orderly shutdown
    return *reporter;
}
}  // namespace

void SetErrorReporter(ErrorReporter reporter) {
    Reporter() = std::move(reporter);
}

void HandleException(const Exception& error) {
    // When an OnException handler takes the error, the report ends here.
    if (DispatchApplicationException(error)) return;
    if (Reporter()) {
        Reporter()(error.Message());
        return;
    }
    HWND owner = Application != nullptr ? Application->DialogOwner() : nullptr;
    std::wstring title = Application != nullptr ? Application->Title() : std::wstring();
    MessageBoxW(owner, error.Message().c_str(), title.c_str(), MB_OK | MB_ICONSTOP);
}

void HandleCurrentException() noexcept {
    try {
        try {
            // This must run inside a catch block; rethrowing there lets the handlers below pick
            // the exception's kind.
            throw;
        } catch (const Exception& error) {
            HandleException(error);
        } catch (const std::exception& error) {
            // The what() text is converted from UTF-8 into the layer's wide Exception.
            HandleException(Exception(Utf8ToWide(error.what())));
        } catch (...) {
            HandleException(Exception(L"Unknown error"));
        }
    } catch (...) {
        // The report itself failed (an OnException handler threw): nothing more can be done.
    }
}

}  // namespace tk
