/*
 * Builds the skinned system menu as a list of plain entries. One list is fixed and depends only on
 * the window's boxes; the other copies each item of the window's real system menu. For that copy,
 * each item's ANSI text is read through a fixed buffer and widened.
 */
#include "system_menu.h"

namespace skin {

namespace {

// System menu texts are read into a buffer of this many bytes, the terminator included.
constexpr int kTextBufferLength = 80;

// The remaining fields keep their defaults: enabled, unchecked, no shortcut.
SysMenuEntry Fixed(const wchar_t* caption, int tag, int image) {
    SysMenuEntry entry;
    entry.Caption = caption;
    entry.Tag = tag;
    entry.ImageIndex = image;
    return entry;
}

std::wstring FromAnsi(const char* text) {
    // The first call, with length -1, asks for the size including the terminator. A result of 1
    // (an empty string) or 0 (a failure) gives an empty string. For example, a five-letter text
    // gives 6, so the string holds 5 characters, and the second call writes them plus the
    // terminator.
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    if (length <= 1) return {};
    std::wstring wide(static_cast<size_t>(length - 1), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    return wide;
}

}  // namespace

bool IsNt4(uint32_t version) {
    // For example, 0x00000004 is NT with low byte 4, so the result is true. 0x00000005 gives
    // false, and any word with the top bit set gives false.
    return (version & 0x80000000u) == 0 && (version & 0xFF) < 5;
}

std::vector<SysMenuEntry> FixedSysMenu(const SysMenuWindow& window) {
    std::vector<SysMenuEntry> entries;
    // Restore is listed whatever the window's state is.
    entries.push_back(Fixed(L" Restore ", fsaRestore, smiRestore));
    if (window.MaximizeBox) entries.push_back(Fixed(L" Maximize ", fsaMaximize, smiMaximize));
    if (window.MinimizeBox) entries.push_back(Fixed(L" Minimize ", fsaMinimize, smiMinimize));
    entries.push_back(Fixed(L"-", fsaLine, smiNone));
    SysMenuEntry close = Fixed(L" Close ", fsaClose, smiClose);
    close.ShortCut = tk::TextToShortCut(L"ALT+F4");
    entries.push_back(close);
    return entries;
}

SysMenuEntry MirrorSysMenuItem(UINT id, UINT state, const std::wstring& text, const SysMenuWindow& window) {
    SysMenuEntry entry;
    // An item without text, such as a separator, shows as a line.
    entry.Caption = text.empty() ? L"-" : text;
    entry.Tag = static_cast<int>(id);
    const TWindowState ws = window.WindowState;
    switch (id) {
        case SC_SIZE:
        case SC_MOVE:
            // Size and Move are off while the window is maximized.
            entry.Enabled = ws != wsMaximized;
            break;
        case SC_MINIMIZE:
            entry.ImageIndex = smiMinimize;
            entry.Enabled = ws != wsMinimized && window.MinimizeBox;
            break;
        case SC_MAXIMIZE:
            entry.ImageIndex = smiMaximize;
            entry.Enabled = ws != wsMaximized && window.MaximizeBox;
            break;
        case SC_CLOSE:
            entry.ImageIndex = smiClose;
            break;
        case SC_RESTORE:
            entry.ImageIndex = smiRestore;
            // Restore is on only while the window is not in its normal state.
            entry.Enabled = ws != wsNormal;
            break;
        default:
            break;
    }
    // Only an item both grayed and disabled is taken as disabled; one of the two alone is not.
    if (state == (MF_GRAYED | MF_DISABLED)) entry.Enabled = false;
    if ((state & MF_CHECKED) != 0) entry.Checked = true;
    return entry;
}

std::vector<SysMenuEntry> MirrorSystemMenu(HMENU systemMenu, const SysMenuWindow& window) {
    std::vector<SysMenuEntry> entries;
    if (systemMenu == nullptr) return entries;
    // GetMenuItemCount returns -1 on failure, and then the loop does not run.
    const int count = GetMenuItemCount(systemMenu);
    for (int position = 0; position < count; ++position) {
        // The buffer is zeroed for each item, so a short or absent text ends within it.
        char text[kTextBufferLength] = {};
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = kTextBufferLength;
        // An item whose information cannot be read is skipped, so there may be fewer entries than
        // count.
        if (!GetMenuItemInfoA(systemMenu, static_cast<UINT>(position), TRUE, &info)) continue;
        // The last byte is forced to the terminator, so a text that fills the buffer still ends
        // inside it.
        text[kTextBufferLength - 1] = 0;
        entries.push_back(MirrorSysMenuItem(info.wID, info.fState, FromAnsi(text), window));
    }
    return entries;
}

}  // namespace skin
