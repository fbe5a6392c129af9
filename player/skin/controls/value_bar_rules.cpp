/*
 * Plain integer rules for the skinned value bars, with no window calls.
 */
#include "value_bar_rules.h"

#include <cstdint>

namespace skin {

int ProgressFillLength(int length, int position, int upper) {
    if (length <= 0 || position <= 0 || upper <= 0) return 0;
    if (position >= upper) return length;
    // The product is 64-bit so large lengths times positions cannot overflow. Adding upper/2
    // rounds the result: 100 at position 1 of 3 gives 101/3 = 33, and position 2 gives 201/3 = 67.
    const int64_t product = static_cast<int64_t>(length) * position;
    return static_cast<int>((product + upper / 2) / upper);
}

int CentredStart(int start, int extent, int size) {
    return size < extent ? start + (extent - size) / 2 : start;
}

int ChunkCopies(int filled, int chunkWidth) {
    if (filled <= 0) return 0;
    const int width = chunkWidth < 1 ? 1 : chunkWidth;
    // A filled part 50 wide with 8-wide chunks takes 7 copies, 56 pixels in all.
    return filled / width + 1;
}

std::array<AxisSlice, 3> ThreeSlices(int start, int length, int pictureLength, int capBefore, int capAfter) {
    std::array<AxisSlice, 3> slices{};
    slices[0] = {start, capBefore, 0, capBefore};
    // With start 10, length 100, picture 30 and caps of 5, the middle covers 15 to 105 from source
    // 5 to 25.
    slices[1] = {start + capBefore, length - capBefore - capAfter, capBefore, pictureLength - capBefore - capAfter};
    slices[2] = {start + length - capAfter, capAfter, pictureLength - capAfter, capAfter};
    return slices;
}

}  // namespace skin
