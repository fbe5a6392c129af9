// The arithmetic of the skinned progress and track bars, apart from any window: how much of a
// progress bar is filled, where a picture smaller than its place is put, how many chunk copies a
// filled part takes, and how a channel picture is cut into two caps and a stretched middle.
// No <windows.h>, so the rules are unit-tested natively too.
#pragma once

#include <array>

namespace skin {

// The filled length of a bar `length` long at `position` of `upper`: length * position / upper
// rounded to the nearest pixel (halves away from zero), as the system's MulDiv does. The lower
// limit of the range plays no part. 0 unless both position and upper are above 0; never more
// than the bar (a position past the upper limit fills it once).
int ProgressFillLength(int length, int position, int upper);

// Where a picture `size` long starts in a place `extent` long from `start`: centred (the half
// rounded down) when it is shorter than the place, else at the place's start.
int CentredStart(int start, int extent, int size);

// How many chunk pictures `chunkWidth` wide a filled part `filled` wide holds side by side:
// one more than fit whole, so the last one reaches past the end. A width below 1 counts as 1;
// nothing filled takes none.
int ChunkCopies(int filled, int chunkWidth);

// One piece of a picture copied along an axis: source [sourceStart, sourceStart + sourceLength)
// stretched to target [targetStart, targetStart + targetLength).
struct AxisSlice {
    int targetStart = 0, targetLength = 0;
    int sourceStart = 0, sourceLength = 0;
    bool Empty() const { return targetLength <= 0 || sourceLength <= 0; }
};

// A picture `pictureLength` long drawn over [start, start + length) in three pieces: its first
// capBefore pixels at the start, its last capAfter pixels at the end, and the pixels between them
// stretched over what the caps leave. Caps are not shrunk: on a place shorter than both caps
// the middle piece is empty and the end cap overlaps the start cap.
std::array<AxisSlice, 3> ThreeSlices(int start, int length, int pictureLength, int capBefore, int capAfter);

}  // namespace skin
