/*
 * Logging helpers for the control. ModuleFolder returns this library's directory, Utf8 converts
 * wide text for log lines, and Log appends one line, stamped with the tick count, to ziv.log in
 * that folder, or to the file named by ZIV_LOG. The file is opened and closed on every call, so
 * the log is written without delay and other processes can read it in the meantime.
 */
#include "ziv_log.h"

#include <cstdarg>
#include <cstdio>

namespace ziv {

// Set by DllMain; while it is null, GetModuleFileNameW reports the host executable's path.
HINSTANCE g_module = nullptr;

std::wstring ModuleFolder() {
    wchar_t path[MAX_PATH * 2] = {};
    DWORD length = GetModuleFileNameW(g_module, path, MAX_PATH * 2);
    std::wstring folder(path, length);
    size_t slash = folder.find_last_of(L"\\/");
    // Keeps the trailing separator so that callers can append a file name directly. The result is
    // empty when the path has no separator.
    return slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
}

std::string Utf8(const std::wstring& text) {
    // Empty input returns early, because a zero size from the first conversion call would also
    // mean failure.
    if (text.empty()) return std::string();
    int length =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), length, nullptr, nullptr);
    return bytes;
}

void Log(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof text, format, args);
    va_end(args);
    char line[1100];
    int length = snprintf(line, sizeof line, "%lu %s\r\n", GetTickCount(), text);
    if (length < 0) return;
    // snprintf returns the untruncated length, so it is clamped to the bytes actually in the
    // buffer.
    if (length >= static_cast<int>(sizeof line)) length = sizeof line - 1;
    wchar_t path[MAX_PATH * 2];
    // A zero result means the variable is unset; a value at least as large as the buffer means it
    // did not fit. In both cases the log goes to the module folder.
    DWORD fromEnv = GetEnvironmentVariableW(L"ZIV_LOG", path, MAX_PATH * 2);
    std::wstring file =
        fromEnv > 0 && fromEnv < MAX_PATH * 2 ? std::wstring(path, fromEnv) : ModuleFolder() + L"ziv.log";
    HANDLE handle = CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(handle, line, static_cast<DWORD>(length), &written, nullptr);
    CloseHandle(handle);
}

}  // namespace ziv
