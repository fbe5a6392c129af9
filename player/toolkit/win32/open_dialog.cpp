/*
 * Shows the system open-file dialog and keeps the chosen file name and filter index.
 */
#include "open_dialog.h"

#include <windows.h>
#include <commdlg.h>

#include <vector>

#include "application.h"

namespace tk {

TK_CLASS_INFO(TOpenDialog, TComponent)

bool TOpenDialog::Execute() {
    std::wstring filter = filter_;
    for (auto& c : filter)
        if (c == L'|') c = L'\0';
    // "Audio|*.mp3" becomes "Audio\0*.mp3\0"; these nulls and the one c_str adds end the list with
    // the double null the dialog needs.
    filter.append(2, L'\0');
    std::vector<wchar_t> file(32768, L'\0');
    // A name longer than 32767 characters is cut so the buffer keeps a terminator.
    fileName_.copy(file.data(), std::min(fileName_.size(), file.size() - 1));
    OPENFILENAMEW ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = Application != nullptr ? Application->DialogOwner() : nullptr;
    ofn.lpstrFilter = filter.c_str();
    ofn.nFilterIndex = static_cast<DWORD>(filterIndex_);
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = static_cast<DWORD>(file.size());
    ofn.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&ofn)) return false;
    fileName_ = file.data();
    filterIndex_ = static_cast<int>(ofn.nFilterIndex);
    return true;
}

}  // namespace tk
