/*
 * Skins the scroll bars of a plain window that has no toolkit control. AttachWindow hooks the
 * window and attaches one TWScrollbar panel to each of its bars by handle. AfterDefault hides both
 * panels whenever the window is invisible, re-places them on size and frame painting, and repaints
 * them on scrolling. PaintSkin repaints the shown panels and fills the corner. RestoreColor
 * releases the panels, and the destructor frees them through the same helpers TSkinScrollbar uses.
 */
#include "skin_scrollbar_h.h"

#include "w_scrollbar.h"

namespace skin {

TK_CLASS_INFO(TSkinScrollbarH, TSkinControl, {})

TSkinScrollbarH::TSkinScrollbarH(tk::TComponent* owner) : TSkinControl(owner) {}

TSkinScrollbarH::~TSkinScrollbarH() {
    FreePanels(HorzBar, VertBar);
}

void TSkinScrollbarH::AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) {
    // Repeated attach, a null window or missing skin data does nothing.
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
    ReleasePanels(HorzBar, VertBar, State == scWindowDestroyed);
}

void TSkinScrollbarH::AfterDefault(tk::TMessage& message) {
    // A hidden window takes both panels with it (they are its parent's children, not its own).
    if (Handle != nullptr && !IsWindowVisible(Handle)) HidePanels(HorzBar, VertBar);
    switch (message.Msg) {
        case WM_SIZE:
        // A frame repaint can follow a bar appearing or vanishing, so the panels are placed again
        // and the window repainted.
        case WM_NCPAINT:
            PlacePanels(HorzBar, VertBar, Handle);
            RepaintControl();
            return;
        case WM_HSCROLL:
        case WM_VSCROLL:
            ShowScrolledPart(HorzBar, VertBar, message);
            return;
        default:
            break;
    }
    TSkinControl::AfterDefault(message);
}

void TSkinScrollbarH::PaintSkin(HDC dc, const RECT&) {
    RepaintShownPanels(HorzBar, VertBar);
    RECT corner;
    // The corner is filled only when PanelCorner finds one.
    if (PanelCorner(HorzBar, VertBar, Handle, corner)) FillSkinColor(dc, corner);
}

}  // namespace skin
