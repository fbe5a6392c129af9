/*
 * Converts menu shortcuts between their packed number form and text such as "Ctrl+F4".
 * ShortCutToText names the key in the low byte and puts a prefix before it for each set modifier
 * bit, in the order of kModifiers. TextToShortCut strips prefixes in any order and case, then
 * looks for the key code from 1 to 255 whose KeyName matches what is left. Both directions rest on
 * KeyName, so a key has text only when KeyName gives it a name.
 */
#include "shortcut.h"

#include <cwctype>

namespace tk {
namespace {

struct NamedKey {
    uint8_t key;
    const wchar_t* name;
};

// Keys whose name is not their own character.
constexpr NamedKey kNamedKeys[] = {
    {0x08, L"BkSp"}, {0x09, L"Tab"},   {0x0D, L"Enter"}, {0x1B, L"Esc"},  {0x20, L"Space"},
    {0x21, L"PgUp"}, {0x22, L"PgDn"},  {0x23, L"End"},   {0x24, L"Home"}, {0x25, L"Left"},
    {0x26, L"Up"},   {0x27, L"Right"}, {0x28, L"Down"},  {0x2D, L"Ins"},  {0x2E, L"Del"},
};

constexpr uint8_t kF1 = 0x70;
constexpr int kFunctionKeys = 24;

struct Modifier {
    TShortCut bit;
    const wchar_t* prefix;
};
constexpr Modifier kModifiers[] = {{scShift, L"Shift+"}, {scCtrl, L"Ctrl+"}, {scAlt, L"Alt+"}};

// Letter and digit codes equal their upper-case character, so they are their own name. A code not
// covered here returns empty, which both callers treat as no key.
std::wstring KeyName(uint8_t key) {
    if ((key >= L'A' && key <= L'Z') || (key >= L'0' && key <= L'9')) return std::wstring(1, static_cast<wchar_t>(key));
    // Codes 0x70 up to 0x87 are F1 to F24; 0x73 gives "F4".
    if (key >= kF1 && key < kF1 + kFunctionKeys) return L"F" + std::to_wstring(key - kF1 + 1);
    for (const NamedKey& named : kNamedKeys)
        if (named.key == key) return named.name;
    return {};
}

bool SameIgnoringCase(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::towupper(a[i]) != std::towupper(b[i])) return false;
    return true;
}

// Strips a leading modifier prefix (any case) and returns its bit, or 0.
TShortCut TakeModifier(std::wstring& text) {
    // Only one prefix is removed per call, and the caller loops until none is left. The text must
    // be longer than the prefix, so "Ctrl+" alone keeps its text and is then looked up as a key
    // name.
    for (const Modifier& m : kModifiers) {
        const std::wstring prefix = m.prefix;
        if (text.size() > prefix.size() && SameIgnoringCase(text.substr(0, prefix.size()), prefix)) {
            text.erase(0, prefix.size());
            return m.bit;
        }
    }
    return 0;
}

}  // namespace

std::wstring ShortCutToText(TShortCut shortCut) {
    // Only the low byte names the key, and bits other than the three modifiers are ignored; 0x4073
    // gives "Ctrl+F4".
    const std::wstring name = KeyName(static_cast<uint8_t>(shortCut & 0xFF));
    if (name.empty()) return {};
    std::wstring text;
    for (const Modifier& m : kModifiers)
        if ((shortCut & m.bit) != 0) text += m.prefix;
    return text + name;
}

TShortCut TextToShortCut(const std::wstring& text) {
    std::wstring rest = text;
    TShortCut modifiers = 0;
    while (const TShortCut bit = TakeModifier(rest)) modifiers |= bit;
    for (int key = 1; key < 256; ++key) {
        const std::wstring name = KeyName(static_cast<uint8_t>(key));
        // No two codes share a name in KeyName, so the first match is the only one; text that
        // matches none gives 0.
        if (!name.empty() && SameIgnoringCase(name, rest)) return static_cast<TShortCut>(key | modifiers);
    }
    return 0;
}

}  // namespace tk
