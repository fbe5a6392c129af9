// Case folding of the names the skinners compare: window class names, published class names and
// the identifiers of published enumeration properties, which reach the skinners in any case.
#pragma once

#include <windows.h>

#include <string>

#include "class_info.h"

namespace skin {

std::wstring Lower(std::wstring text);
std::wstring Upper(std::wstring text);
// The window's class name (its first 100 characters), lower-cased.
std::wstring LowerClassNameOf(HWND window);
// True when the object's published property `name` reads "True" in any case.
bool IsTrueProperty(tk::TObject* object, const wchar_t* name);

}  // namespace skin
