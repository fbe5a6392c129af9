/*
 * Converts the shared field groups between wire bytes and structs. The 8-byte status record is
 * handled field by field at its named offsets, and each 8-byte range as a pair of little-endian
 * u32 words. Every reader mirrors its writer's offsets, so writing a struct and reading it back
 * gives an equal value.
 */
#include "packets/packet_fields.h"

#include "packets/wire_bytes.h"

// The caller must supply kStatusRecordSize (8) readable bytes, because no length is checked here.
StatusRecord ReadStatusRecord(const uint8_t* bytes) {
    StatusRecord r;
    r.reserved = ReadU16(bytes + kStatusReserved);
    r.send_rate_k = ReadU16(bytes + kStatusSendRateK);
    r.free_slots = bytes[kStatusFreeSlots];
    r.outgoing = bytes[kStatusOutgoing];
    r.incoming = bytes[kStatusIncoming];
    r.loss_percent = bytes[kStatusLossPercent];
    return r;
}

void WriteStatusRecord(uint8_t* bytes, const StatusRecord& record) {
    WriteU16(bytes + kStatusReserved, record.reserved);
    WriteU16(bytes + kStatusSendRateK, record.send_rate_k);
    bytes[kStatusFreeSlots] = record.free_slots;
    bytes[kStatusOutgoing] = record.outgoing;
    bytes[kStatusIncoming] = record.incoming;
    bytes[kStatusLossPercent] = record.loss_percent;
}

PieceRange ReadPieceRange(const uint8_t* bytes) {
    return PieceRange{ReadU32(bytes), ReadU32(bytes + 4)};
}

void WritePieceRange(uint8_t* bytes, const PieceRange& range) {
    WriteU32(bytes, range.first);
    WriteU32(bytes + 4, range.last);
}

// This uses the same layout as the piece range: low at 0 and high at 4.
SourceRange ReadSourceRange(const uint8_t* bytes) {
    return SourceRange{ReadU32(bytes), ReadU32(bytes + 4)};
}

void WriteSourceRange(uint8_t* bytes, const SourceRange& range) {
    WriteU32(bytes, range.low);
    WriteU32(bytes + 4, range.high);
}
