/*
 * Turns a host-supplied parameter block into a RelayParams copy. Each field is read only where it
 * lies wholly inside the length word at offset 0, and a field beyond that length keeps its
 * default. Texts are copied into fixed buffers. Link entries and source peers stay in the block
 * and are exposed as pointers whose counts are cut to both the bytes present and each area's
 * capacity. FillOwnReportValues later rewrites one link entry in place through the link-entry
 * reader and writer.
 */
#include "session/relay_param_block.h"

#include <algorithm>
#include <cstring>

#include "packets/wire_bytes.h"

namespace relay_param {
namespace {

// True when size bytes from offset fit in length. Checking offset first and then comparing size
// with length - offset avoids the wrap-around that offset + size could give, e.g. offset
// 0xFFFFFFF0 with size 32.
bool Inside(uint32_t length, uint32_t offset, uint32_t size) {
    return offset <= length && size <= length - offset;
}

// A word not wholly inside the block reads as 0, so a short block gives absent fields instead of
// reads past its end.
uint32_t ReadWord(const uint8_t* block, uint32_t length, uint32_t offset) {
    return Inside(length, offset, 4) ? ReadU32(block + offset) : 0;
}

// The 32-bit word becomes a pointer through uintptr_t; a word outside the block gives null.
void* ReadAddress(const uint8_t* block, uint32_t length, uint32_t offset) {
    return reinterpret_cast<void*>(static_cast<uintptr_t>(ReadWord(block, length, offset)));
}

// Up to 63 characters, stopping at a NUL or at the end of the block.
void ReadText(const uint8_t* block, uint32_t length, uint32_t offset, char* out) {
    // Clearing first keeps the 64-byte buffer NUL-terminated, since at most kTextMax = 63 bytes
    // are copied.
    std::memset(out, 0, kTextField);
    if (offset >= length) return;
    // e.g. length 380 and offset 354 give 26 available, so strnlen never looks past the block.
    const uint32_t available = std::min(length - offset, kTextMax);
    const char* text = reinterpret_cast<const char*>(block + offset);
    std::memcpy(out, text, strnlen(text, available));
}

// How many records of `size` bytes from `offset` the block holds.
uint32_t RecordsPresent(uint32_t length, uint32_t offset, uint32_t size) {
    // Integer division drops a trailing partial record: 20 bytes left with size 8 gives 2.
    return offset < length ? (length - offset) / size : 0;
}

}  // namespace

bool ReadRelayParams(uint8_t* block, RelayParams* out) {
    *out = RelayParams{};
    // With no block the defaults stay: udp_socket -1, null pointers and zero counts.
    if (!block) return false;
    // The length word itself must be there; the framework host never passes less.
    const uint32_t length = ReadU32(block + kTotalLength);
    out->length = length;

    if (Inside(length, kComponentGuid, 16)) std::memcpy(out->channel_guid, block + kComponentGuid, 16);
    if (Inside(length, kUdpSocket, 4)) out->udp_socket = static_cast<int32_t>(ReadU32(block + kUdpSocket));
    out->sys_info = static_cast<uint8_t*>(ReadAddress(block, length, kSysInfoBlock));
    out->create_net_request = reinterpret_cast<CreateNetRequestFn>(ReadAddress(block, length, kCreateNetRequest));
    ReadText(block, length, kText1, out->text1);
    ReadText(block, length, kText2, out->text2);
    out->type_one_word = ReadWord(block, length, kTypeOneWord);

    if (Inside(length, kLinkCount, 2)) {
        const uint32_t stated = ReadU16(block + kLinkCount);
        // e.g. a stated 40 in a 1000-byte block: (1000 - 812) / 16 = 11 entries present, so
        // link_count is 11.
        out->link_count = std::min({stated, kMaxLinks, RecordsPresent(length, kLinkEntries, kLinkEntrySize)});
        // The pointer stays null when the count is zero.
        if (out->link_count) out->link_entries = block + kLinkEntries;
    }
    if (Inside(length, kSourceCount, 4)) {
        const uint32_t stated = ReadU32(block + kSourceCount);
        // e.g. a stated 100 in a full 1584-byte block gives min(100, 64, 64) = 64.
        out->source_count = std::min({stated, kMaxSourcePeers, RecordsPresent(length, kSourcePeers, kSourcePeerSize)});
        if (out->source_count) out->source_peers = block + kSourcePeers;
    }
    return true;
}

void FillOwnReportValues(uint8_t* entry, uint32_t own_ipv4, uint16_t own_tcp, uint16_t own_udp) {
    LinkEntry link = ReadLinkEntry(entry);
    // Both 0 and all-ones count as unset and are replaced; any other address is kept.
    if (link.report_ipv4 == 0 || link.report_ipv4 == 0xFFFFFFFFu) link.report_ipv4 = own_ipv4;
    if (link.report_tcp_port == 0) link.report_tcp_port = own_tcp;
    if (link.report_udp_port == 0) link.report_udp_port = own_udp;
    // The entry is written back through the writer, so the change lands in the caller's block.
    WriteLinkEntry(entry, link);
}

}  // namespace relay_param
