#include "skin_scrollbar_h.h"

#include "w_scrollbar.h"

namespace skin {

TK_CLASS_INFO(TSkinScrollbarH, TSkinControl, {})

TSkinScrollbarH::TSkinScrollbarH(tk::TComponent* owner) : TSkinControl(owner) {}

TSkinScrollbarH::~TSkinScrollbarH() {
    FreePanels(HorzBar, VertBar);
}

void TSkinScrollbarH::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    if (Attached || window == nullptr || data == nullptr) return;
    TSkinControl::AttachWindow(window, data, form, canvas);
    if (!Attached) return;
    HorzBar = new TWScrollbar(this);
    VertBar = new TWScrollbar(this);
    HorzBar->AttachBarWindow(this, window, bkHorizontal);
    VertBar->AttachBarWindow(this, window, bkVertical);
}

void TSkinScrollbarH::RestoreColor() {
    TSkinControl::RestoreColor();
    if (State != scWindowDestroyed) {
        FreePanels(HorzBar, VertBar);
        return;
    }
    // The window is gone but the panels are its parent's children: they must not stay over the
    // empty place until the skinner is freed.
    HidePanels(HorzBar, VertBar);
}

void TSkinScrollbarH::AfterDefault(tk::TMessage& message) {
    // A hidden window takes both panels with it (they are its parent's children, not its own).
    if (Handle != nullptr && !IsWindowVisible(Handle)) HidePanels(HorzBar, VertBar);
    switch (message.Msg) {
        case WM_SIZE:
        case WM_NCPAINT:
            PlacePanels(HorzBar, VertBar, Handle);
            RepaintControl();
            return;
        case WM_HSCROLL:
        case WM_VSCROLL: {
            TWScrollbar* bar = message.Msg == WM_HSCROLL ? HorzBar : VertBar;
            if (bar == nullptr) return;
            bar->HotPart = LOWORD(message.WParam);
            bar->Repaint();
            return;
        }
        default:
            break;
    }
    TSkinControl::AfterDefault(message);
}

void TSkinScrollbarH::PaintSkin(HDC dc, const RECT&) {
    for (TWScrollbar* bar : {HorzBar, VertBar})
        if (bar != nullptr && bar->Shown) bar->Repaint();
    RECT corner;
    if (PanelCorner(HorzBar, VertBar, Handle, corner)) FillSkinColor(dc, corner);
}

}  // namespace skin
