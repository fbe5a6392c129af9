// TSkinSizer: a size grip (a scroll bar window that is no tab stop) is covered with the skin's
// ButtonFace after its own painting.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinSizer : public TSkinControl {
    TK_CLASS(TSkinSizer)
public:
    explicit TSkinSizer(tk::TComponent* owner);
    void PaintSkin(HDC dc, const RECT& rect) override;
};

}  // namespace skin
