/*
 * Keeps the list of registered forms and answers screen queries from system calls. ActiveForm
 * matches the calling thread's active window against those forms' handles.
 */
#include "screen.h"

#include <algorithm>

namespace tk {

TScreen* Screen = new TScreen();  // never freed, like the application object

TK_CLASS_INFO(TScreen, TComponent)

TCustomForm* TScreen::ActiveForm() const {
    // Forms without a window are skipped; returns nullptr when the active window is none of the
    // forms.
    HWND active = GetActiveWindow();
    for (TCustomForm* form : forms_)
        if (form->HandleAllocated() && form->Handle() == active) return form;
    return nullptr;
}

RECT TScreen::WorkAreaRect() const {
    // The full screen rectangle remains the answer if SPI_GETWORKAREA fails.
    RECT r{0, 0, Width(), Height()};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

TFont& TScreen::MenuFont() {
    // Built once on first use. If the metrics query fails, the font keeps its default settings.
    if (menuFont_ == nullptr) {
        menuFont_ = std::make_unique<TFont>();
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof metrics;
        if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
            menuFont_->SetLogFont(metrics.lfMenuFont);
    }
    return *menuFont_;
}

void TScreen::RemoveForm(TCustomForm* form) {
    // Erase-remove drops every occurrence; a form that is not listed is a no-op.
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

}  // namespace tk
