/*
 * Case folding for name comparisons. Lower and Upper fold each wide character with towlower or
 * towupper and return the changed copy. The class-name and property helpers compare through Lower.
 */
#include "text_case.h"

#include <algorithm>
#include <cwctype>

#include "published_properties.h"

namespace skin {

namespace {

constexpr int kMaxClassName = 100;

}  // namespace

std::wstring Lower(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towlower(c)); });
    return text;
}

std::wstring Upper(std::wstring text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](wchar_t c) { return static_cast<wchar_t>(std::towupper(c)); });
    return text;
}

std::wstring LowerClassNameOf(HWND window) {
    // The buffer holds kMaxClassName characters plus the terminator, and longer names are cut.
    // Because it is zero-filled, a failed call gives an empty name.
    wchar_t name[kMaxClassName + 1] = {};
    GetClassNameW(window, name, kMaxClassName + 1);
    return Lower(name);
}

bool IsTrueProperty(tk::TObject* object, const wchar_t* name) {
    // Both sides are lower-case, so "True" and "TRUE" both match.
    return Lower(tk::GetEnumPropByName(object, name)) == L"true";
}

}  // namespace skin
