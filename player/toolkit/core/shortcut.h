// Keyboard shortcuts of menu items: a virtual-key code in the low byte and the modifier bits
// above it, written as text the way menus show them ("Ctrl+O", "Alt+F4"). Reading text back
// ignores case, so "ALT+F4" names the same shortcut.
#pragma once

#include <cstdint>
#include <string>

namespace tk {

using TShortCut = uint16_t;

constexpr TShortCut scShift = 0x2000;
constexpr TShortCut scCtrl = 0x4000;
constexpr TShortCut scAlt = 0x8000;
constexpr TShortCut scNone = 0;

// The shortcut of a virtual-key code with the given modifier bits.
constexpr TShortCut ShortCut(uint8_t key, TShortCut modifiers) {
    return static_cast<TShortCut>(key | modifiers);
}

// "Shift+", "Ctrl+", "Alt+" (in that order) and the key's name; empty for 0 or a key without a
// name.
std::wstring ShortCutToText(TShortCut shortCut);
// The shortcut text names, or 0 when the text names none.
TShortCut TextToShortCut(const std::wstring& text);

}  // namespace tk
