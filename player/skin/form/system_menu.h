// The skinned system menu's entries. On NT 4 they are a fixed five-entry menu; on every other
// system they are a copy of the window's own system menu, items the program added included,
// with the skin's glyphs and the enabling the window's state calls for. The entries are plain
// data, so the choice and the copying are tested without showing a menu.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "frame_state.h"
#include "shortcut.h"

namespace skin {

// The popup holding the skinned system menu carries this tag; the item painter knows it by it.
constexpr int kSysMenuPopupTag = 33333;

// Images of the skin's menu image list (made from the "GLAZELMENU" bitmap).
enum SysMenuImage : int { smiNone = -1, smiRestore = 0, smiMaximize = 1, smiMinimize = 2, smiClose = 3 };

// What the fixed menu's entries do when chosen: their tags.
enum FixedSysMenuAction : int { fsaRestore = 0, fsaMaximize = 1, fsaMinimize = 2, fsaClose = 3, fsaLine = 100 };

struct SysMenuEntry {
    std::wstring Caption;  // "-" is a line
    int Tag = 0;           // the mirrored system command, or the fixed menu's action
    int ImageIndex = smiNone;
    bool Enabled = true;
    bool Checked = false;
    tk::TShortCut ShortCut = tk::scNone;
};

// What of the window the entries depend on.
struct SysMenuWindow {
    TWindowState WindowState = wsNormal;
    bool MinimizeBox = false;
    bool MaximizeBox = false;
};

// NT 4: the NT platform (top bit of the version word clear) with a major version below 5.
bool IsNt4(uint32_t version);

// " Restore ", " Maximize " (with a maximize box), " Minimize " (with a minimize box), a line and
// " Close " with its "ALT+F4".
std::vector<SysMenuEntry> FixedSysMenu(const SysMenuWindow& window);

// One item of the system menu as the copy shows it: the image and enabling by command; an
// item grayed and disabled stays disabled, a checked one checked.
SysMenuEntry MirrorSysMenuItem(UINT id, UINT state, const std::wstring& text, const SysMenuWindow& window);

// Every item of systemMenu in order; none without a menu.
std::vector<SysMenuEntry> MirrorSystemMenu(HMENU systemMenu, const SysMenuWindow& window);

}  // namespace skin
