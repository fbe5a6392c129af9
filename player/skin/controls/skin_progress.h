// TSkinProgress: a progress bar painted from the skin's "Progress" picture: frame 1 of 2 as the
// background over the whole bar and frame 2 over the filled part, filled to position / upper
// limit of the bar's width (the lower limit plays no part). A "Progress" of Style 1 is one
// frame of background with a row of "Progress.Chunk" pictures as the filled part. A vertical bar
// is painted lying down and turned a quarter counter-clockwise, so it fills from the bottom. The
// picture fills the client area, inside the edge the system gives every progress bar. In
// a skin without the picture the bar keeps the system's look.
#pragma once

#include <windows.h>

#include "skin_control.h"

namespace skin {

class TSkinProgress : public TSkinControl {
    TK_CLASS(TSkinProgress)
public:
    explicit TSkinProgress(tk::TComponent* owner);
    bool BeforeDefault(tk::TMessage& message) override;
    void PaintSkin(HDC dc, const RECT& rect) override;

private:
    bool HasPicture() const;
    // The bar lying down on the work bitmap (width along the bar): the background over all of
    // it and the first `filled` pixels filled, from "Progress" frames or from chunks.
    void PaintFrames(HDC work, int width, int height, int filled);
    void PaintChunks(HDC work, int width, int height, int filled, int top);
};

}  // namespace skin
