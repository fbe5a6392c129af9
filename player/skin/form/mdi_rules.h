// The arithmetic of skinned MDI children, kept free of windows so it runs anywhere.
#pragma once

#include <algorithm>

namespace skin {

// An MDI child whose skinned top border is shorter than the native caption and frame together
// keeps that height anyway: the difference becomes a band under its skinned caption (filled like
// a menu band), so the child's client area starts where the system expects it. A border that
// is tall enough leaves the band as it was.
inline int MdiChildMenuBand(int borderTop, int captionHeight, int frameWidth, int band) {
    const int native = captionHeight + frameWidth;
    return borderTop < native ? native - borderTop : band;
}

}  // namespace skin
