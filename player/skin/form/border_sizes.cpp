/*
 * Derives the four skinned border thicknesses by dividing the width of the left and right
 * pictures, and the height of the top and bottom pictures, by each picture's frame count.
 */
#include "border_sizes.h"

#include <algorithm>

namespace skin {
namespace {

int Frames(const BorderPictureSize& p) {
    // A frame count of 0 or below counts as 1, so there is never a division by zero; a 12-wide
    // left picture with 3 frames gives 4.
    return std::max(p.Frame, 1);
}

}  // namespace

BorderSizes ComputeBorderSizes(const BorderPictureSize& left, const BorderPictureSize& top,
                               const BorderPictureSize& right, const BorderPictureSize& bottom, TBorderKind kind) {
    if (kind == bkNoCaption) return {};
    return BorderSizes{left.Width / Frames(left), top.Height / Frames(top), right.Width / Frames(right),
                       bottom.Height / Frames(bottom)};
}

}  // namespace skin
