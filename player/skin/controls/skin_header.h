// TSkinHeader: the skinner of a header control (a list view's column headers or a header on its
// own). Every item is a frame of the skin's header strip, frame 2 for the item under the mouse,
// with the item's text and image on top; the room right of the last item gets the normal frame.
// An item stays hot until the mouse enters another item or leaves the header. A skin without a
// header picture leaves the header to paint itself.
//
// Attached to the header window as a plain window; its owner is the control the header belongs
// to (the list view), its form skinner lists it. GUI thread only.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <vector>

#include "skin_control.h"

namespace skin {

class TSkinHeader : public TSkinControl {
    TK_CLASS(TSkinHeader)
public:
    explicit TSkinHeader(tk::TComponent* owner);

    void AttachControl(TWinSkinForm* form, TSkinData* data, bool changeColor, tk::TCanvas* canvas) override;
    void AttachWindow(HWND window, TSkinData* data, TWinSkinForm* form, tk::TCanvas* canvas) override;
    bool BeforeDefault(tk::TMessage& message) override;
    void AfterDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

    int HotItem = -1;             // the item under the mouse, -1 none
    std::vector<RECT> ItemRects;  // per item, its rectangle less 3 on the left and right (hot tracking)

private:
    // The skin has a header picture to paint with.
    bool HasPicture() const;
    void PaintItem(HDC work, HFONT font, int index, const RECT& rect, HIMAGELIST images);
};

}  // namespace skin
