/*
 * Builds and parses the four transfer packets of a peer connection. Each builder sizes a
 * CTransferPacket to its fixed part plus its variable part, and returns it empty if allocation
 * fails. Otherwise it writes the 4-byte transfer header and then each field at its offset. Each
 * view's IsValid first checks the type and fixed minimum through IsTransferOf. It then reads the
 * length or count field and checks that the packet holds the whole variable part, so the accessors
 * stay inside the buffer; PieceView also checks the body against its kind.
 */
#include "packets/transfer_packets.h"

#include <algorithm>
#include <cstring>

#include "packets/wire_bytes.h"

namespace {
// The kinds of the piece packets (PIECE_DATA and PIECE_HEADER of the stored pieces).
constexpr uint8_t kPieceKindData = 1;
constexpr uint8_t kPieceKindHeader = 2;
}  // namespace

CTransferPacket BuildControlPacket(uint16_t kind, const uint8_t* data, uint16_t length) {
    // A null data pointer gives a control packet with an empty payload, whatever length says.
    const uint16_t n = data ? length : 0;
    CTransferPacket packet(kControlMinimum + n);
    if (packet.IsEmpty()) return packet;
    uint8_t* p = packet.Data();
    WriteTransferHeader(p, kPacketControl);
    WriteU16(p + kControlKindOffset, kind);
    WriteU16(p + kControlLengthOffset, n);
    if (n) std::memcpy(p + kControlDataOffset, data, n);
    return packet;
}

// For example, piece 5 becomes the bytes 05 00 00 00, which makes a 12-byte kind-2 control packet.
CTransferPacket BuildPieceUnavailablePacket(uint32_t piece) {
    uint8_t number[4];
    WriteU32(number, piece);
    return BuildControlPacket(kControlPieceUnavailable, number, sizeof(number));
}

CTransferPacket BuildAvailabilityPacket(const StatusRecord& status, uint32_t first_piece, const uint8_t* bits,
                                        uint32_t byte_count) {
    // Clamping keeps the u16 count written below equal to the number of bytes appended.
    const uint32_t n = std::min(byte_count, kMaxAvailabilityBytes);
    CTransferPacket packet(kAvailabilityMinimum + n);
    if (packet.IsEmpty()) return packet;
    uint8_t* p = packet.Data();
    WriteTransferHeader(p, kPacketAvailability);
    WriteStatusRecord(p + kAvailabilityStatusOffset, status);
    WriteU16(p + kAvailabilityByteCountOffset, static_cast<uint16_t>(n));
    WriteU32(p + kAvailabilityFirstPieceOffset, first_piece);
    // With null bits the map stays zeroed from the constructor, ready for MarkAvailable to fill
    // through AvailabilityBits.
    if (bits && n) std::memcpy(p + kAvailabilityBitsOffset, bits, n);
    return packet;
}

uint8_t* AvailabilityBits(CTransferPacket& availability) {
    return availability.IsEmpty() ? nullptr : availability.Data() + kAvailabilityBitsOffset;
}

uint32_t AvailabilityByteCount(uint32_t first, uint32_t end) {
    if (end <= first) return 0;
    const uint32_t span = end - first;
    // The span rounds up to whole bytes: pieces from 100 up to 113 span 13 bits and take 2 bytes.
    const uint32_t bytes = span / 8 + (span % 8 ? 1 : 0);
    return std::min(bytes, kMaxAvailabilityBytes);
}

void MarkAvailable(uint8_t* bits, uint32_t byte_count, uint32_t index) {
    if (index / 8 >= byte_count) return;
    // Bit 0x80 of byte 0 stands for index 0, so index 10 sets 0x20 in byte 1.
    bits[index / 8] |= static_cast<uint8_t>(0x80u >> (index % 8));
}

CTransferPacket BuildPieceRequestPacket(const uint32_t* pieces, uint32_t count) {
    // The count is clamped to 255 so it fits the u8 field, and a null array requests nothing.
    const uint32_t c = pieces ? std::min(count, kMaxRequestedPieces) : 0;
    CTransferPacket packet(kPieceRequestMinimum + 4 * c);
    if (packet.IsEmpty()) return packet;
    uint8_t* p = packet.Data();
    WriteTransferHeader(p, kPacketPieceRequest);
    p[kPieceRequestCountOffset] = static_cast<uint8_t>(c);
    for (uint32_t i = 0; i < c; ++i) WriteU32(p + kPieceRequestPiecesOffset + 4 * i, pieces[i]);
    return packet;
}

CTransferPacket BuildPieceRequestPacket(uint32_t piece) {
    return BuildPieceRequestPacket(&piece, 1);
}

bool ControlView::IsValid() const {
    // ControlLength is read only after the 8-byte minimum is confirmed, and the 64-bit sum cannot
    // wrap.
    return IsTransferOf(kPacketControl, kControlMinimum) && Holds(uint64_t{kControlMinimum} + ControlLength());
}

uint16_t ControlView::Kind() const {
    return ReadU16(Data() + kControlKindOffset);
}

uint16_t ControlView::ControlLength() const {
    return ReadU16(Data() + kControlLengthOffset);
}

uint32_t ControlView::UnavailablePiece() const {
    return ReadU32(ControlData());
}

bool AvailabilityView::IsValid() const {
    return IsTransferOf(kPacketAvailability, kAvailabilityMinimum) &&
           Holds(uint64_t{kAvailabilityMinimum} + ByteCount());
}

StatusRecord AvailabilityView::Status() const {
    return ReadStatusRecord(StatusBytes());
}

uint16_t AvailabilityView::ByteCount() const {
    return ReadU16(Data() + kAvailabilityByteCountOffset);
}

uint32_t AvailabilityView::FirstPiece() const {
    return ReadU32(Data() + kAvailabilityFirstPieceOffset);
}

bool PieceRequestView::IsValid() const {
    return IsTransferOf(kPacketPieceRequest, kPieceRequestMinimum) && Holds(kPieceRequestMinimum + 4ull * Count());
}

uint32_t PieceRequestView::PieceAt(uint32_t index) const {
    return ReadU32(Data() + kPieceRequestPiecesOffset + 4 * index);
}

bool PieceView::IsValid() const {
    // A minimum of 12 demands at least one body byte beyond the 11-byte header.
    if (!IsTransferOf(kPacketPiece, kPieceHeaderLength + 1)) return false;
    // The declared body length must fit inside the packet before the body is parsed by kind.
    if (!Holds(uint64_t{kPieceHeaderLength} + BodyLength())) return false;
    return PieceNumber() != 0 && BodyIsWellFormed();
}

bool PieceView::BodyIsWellFormed() const {
    const uint32_t length = BodyLength();
    switch (Kind()) {
        case kPieceKindData:
            // A data body must hold the time stamp and header id, so StreamDataLength cannot
            // underflow.
            return length >= kDataPiecePrefix;
        case kPieceKindHeader: {
            StreamHeaderRecord record;
            if (!ParseStreamHeaderRecord(Body(), length, &record)) return false;
            // The fixed size plus the record's declared prefix, data and trailing lengths must not
            // exceed the body length.
            return kStreamHeaderFixedSize + record.prefix_length + record.data_length + record.trailing_length <=
                   length;
        }
        case kPieceKindExtra:
            // The u16 extra length must be present and its bytes must fit after it; for example, a
            // 10-byte body allows up to 8.
            return length >= 2 && 2u + ExtraLength() <= length;
        default:
            return false;
    }
}

uint32_t PieceView::PieceNumber() const {
    return ReadU32(Data() + kPieceNumberOffset);
}

uint16_t PieceView::BodyLength() const {
    return ReadU16(Data() + kPieceBodyLengthOffset);
}

uint32_t PieceView::TimeStamp() const {
    return ReadU32(Body());
}

uint32_t PieceView::StreamHeaderId() const {
    return ReadU32(Body() + 4);
}

StreamHeaderRecord PieceView::HeaderRecord() const {
    StreamHeaderRecord record;
    // The parse result is ignored, so call this only on a kind-2 piece whose IsValid passed, where
    // the same parse already succeeded.
    ParseStreamHeaderRecord(Body(), BodyLength(), &record);
    return record;
}

uint16_t PieceView::ExtraLength() const {
    return ReadU16(Body());
}

CTransferPacket CopyPiecePacket(const PieceView& piece) {
    // If allocation fails, an empty packet is returned and the copy is skipped.
    CTransferPacket copy(piece.Length());
    if (!copy.IsEmpty() && piece.Length()) std::memcpy(copy.Data(), piece.Data(), piece.Length());
    return copy;
}
