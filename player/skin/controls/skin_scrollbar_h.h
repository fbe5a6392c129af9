// TSkinScrollbarH: the scroll-bar skinner of a plain window without a toolkit control (the list
// of a simple combo box). Like TSkinScrollbar it lays a TWScrollbar panel over each of the
// window's native bars, keeps them placed as the window resizes or repaints its frame, repaints
// them when the window scrolls and fills the corner between them with the skin's ButtonFace; the
// window's own frame stays native.
//
// The panels are the skinner's: made at attach, freed when the skinner restores the window
// (unskin) or is destroyed. GUI thread only.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TWScrollbar;

class TSkinScrollbarH : public TSkinControl {
    TK_CLASS(TSkinScrollbarH)
public:
    explicit TSkinScrollbarH(tk::TComponent* owner);
    ~TSkinScrollbarH() override;

    void AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) override;
    void RestoreColor() override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    TWScrollbar* HorzBar = nullptr;
    TWScrollbar* VertBar = nullptr;

private:
};

}  // namespace skin
