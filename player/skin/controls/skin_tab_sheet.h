// TSkinTabSheet: a page of a page control takes the skin's ButtonFace behind its controls. The
// page is painted here (its own procedure never paints it): the face colour, then the page's
// graphic controls (labels and the like) on top, so they still show.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinTabSheet : public TSkinControl {
    TK_CLASS(TSkinTabSheet)
public:
    explicit TSkinTabSheet(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;
};

}  // namespace skin
