/*
 * Moves peer records between the 16-byte wire form and PeerRecord. The wire form is an 8-byte peer
 * address followed by two u32 words at 8 and 12. A record can also be built straight from a peer
 * entry's stored fields.
 */
#include "packets/peer_record.h"

#include "packets/wire_bytes.h"
#include "session/peer_entry.h"

namespace {
// These offsets fall inside a 16-byte wire record, after the 8-byte peer address.
constexpr uint32_t kWordAOffset = 8;
constexpr uint32_t kWordBOffset = 12;
}  // namespace

PeerRecord ReadPeerRecord(const uint8_t* bytes) {
    PeerRecord r;
    r.address = ReadPeerAddress(bytes);
    r.word_a = ReadU32(bytes + kWordAOffset);
    r.word_b = ReadU32(bytes + kWordBOffset);
    return r;
}

void WritePeerRecord(uint8_t* bytes, const PeerRecord& record) {
    WritePeerAddress(bytes, record.address);
    WriteU32(bytes + kWordAOffset, record.word_a);
    WriteU32(bytes + kWordBOffset, record.word_b);
}

// Fields are read at the peer-entry offsets, not the wire layout, so record_base must point at a
// peer entry and not at a wire record.
PeerRecord PeerRecordFromEntry(const uint8_t* record_base) {
    PeerRecord r;
    r.address.ipv4 = ReadIPv4(record_base + kPeerEntryConnectionIPv4);
    r.address.tcp_port = ReadU16(record_base + kPeerEntryTcpPort);
    r.address.udp_port = ReadU16(record_base + kPeerEntryUdpPort);
    r.word_a = ReadU32(record_base + kPeerEntryWordA);
    r.word_b = ReadU32(record_base + kPeerEntryWordB);
    return r;
}
