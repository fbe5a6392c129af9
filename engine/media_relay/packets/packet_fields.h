// Field groups that several packets carry: the status record, the own piece range and the
// source range a link server reports.
#pragma once

#include <cstdint>

constexpr uint32_t kStatusRecordSize = 8;
constexpr uint32_t kPieceRangeSize = 8;

// Offsets inside a status record.
constexpr uint32_t kStatusReserved = 0;     // u16
constexpr uint32_t kStatusSendRateK = 2;    // u16
constexpr uint32_t kStatusFreeSlots = 4;    // u8
constexpr uint32_t kStatusOutgoing = 5;     // u8
constexpr uint32_t kStatusIncoming = 6;     // u8
constexpr uint32_t kStatusLossPercent = 7;  // u8, the record's last byte

static_assert(kStatusLossPercent + 1 == kStatusRecordSize);

// A copy of the statistics block's own status record.
struct StatusRecord {
    uint16_t reserved = 0;
    uint16_t send_rate_k = 0;  // own send rate / 1000
    uint8_t free_slots = 0;
    uint8_t outgoing = 0;
    uint8_t incoming = 0;
    uint8_t loss_percent = 0;

    bool operator==(const StatusRecord&) const = default;
};

StatusRecord ReadStatusRecord(const uint8_t* bytes);
void WriteStatusRecord(uint8_t* bytes, const StatusRecord& record);

// The data pieces this host holds.
struct PieceRange {
    uint32_t first = 0;
    uint32_t last = 0;

    bool operator==(const PieceRange&) const = default;
};

// The lowest and highest piece (inclusive) the channel source offers.
struct SourceRange {
    uint32_t low = 0;
    uint32_t high = 0;

    bool operator==(const SourceRange&) const = default;
};

PieceRange ReadPieceRange(const uint8_t* bytes);
void WritePieceRange(uint8_t* bytes, const PieceRange& range);
SourceRange ReadSourceRange(const uint8_t* bytes);
void WriteSourceRange(uint8_t* bytes, const SourceRange& range);
