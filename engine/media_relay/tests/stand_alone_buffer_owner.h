// A stream buffer's owner with no channel session behind it, for the tests, fuzz targets and
// the stream demo that run a buffer and server on their own: a zeroed statistics block of its
// own, and no transfers to fetch a missing stream header from.
#pragma once

#include <cstdint>
#include <vector>

#include "pieces/stream_buffer_owner.h"
#include "session/stats_block.h"

class StandAloneBufferOwner : public CStreamBufferOwner {
public:
    uint8_t* StatsBlock() override { return stats.data(); }
    bool IsLiveTransfer(CPeerTransfer*) override { return false; }
    void RequestPiece(CPeerTransfer*, uint32_t, uint32_t) override {}

    std::vector<uint8_t> stats = std::vector<uint8_t>(stats_block::kSize, 0);
};
