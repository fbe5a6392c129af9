/*
 * Turns a channel's stats block, a byte buffer of a given size, into one "stats" JSON line.
 * PrintStats decodes each kChannelFields entry through AddField and adds recent send and receive
 * rates from the block's own rate meter. On request it also adds the kFullFields entries and a
 * table of the used peer entries. Reads are checked against size, so a short block yields a line
 * with the fields that fit and drops the rest.
 */
#include "stats_report.h"

#include <cstring>

#include "engine_tick.h"
#include "guid_text.h"
#include "ipv4_text.h"
#include "json_line.h"
#include "packets/wire_bytes.h"
#include "session/peer_entry.h"
#include "session/stats_block.h"
#include "transfer/rate_meter.h"

using namespace stats_block;

namespace {
// The order must match AddField's kWidth table, which is indexed by this enum's value.
enum class Kind { U8, U16, U32, U32Pair, U16Triple, Ip, Guid, Text };
struct Field {
    const char* key;
    uint32_t offset;
    Kind kind;
};

// The meter's running totals, expressed as offsets from the block start because AddField takes
// offsets relative to the block.
constexpr uint32_t kOwnSent = kRateMeter + kRateMeterTotalSent;
constexpr uint32_t kOwnReceived = kRateMeter + kRateMeterTotalReceived;

// Emitted in this order on every stats line, each only when its whole width fits inside the block.
constexpr Field kChannelFields[] = {
    {"ctype", kComponentType, Kind::U32},
    {"text1", kText1, Kind::Text},
    {"text2", kText2, Kind::Text},
    {"stream_port", kStreamPort, Kind::U16},
    {"kind", kSessionKind, Kind::U16},
    {"src", kSourceLow, Kind::U32Pair},
    {"src_tick", kSourceTick, Kind::U32},
    {"peer_id", kOwnPeerId, Kind::Guid},
    {"own_ip", kOwnIPv4, Kind::Ip},
    {"own_tcp", kOwnTcpPort, Kind::U16},
    {"own_udp", kOwnUdpPort, Kind::U16},
    {"public_ip", kPublicIPv4, Kind::Ip},
    {"send_k", kSendRateK, Kind::U16},
    {"free", kFreeSlots, Kind::U8},
    {"out", kOutgoing, Kind::U8},
    {"in", kIncoming, Kind::U8},
    {"loss", kLossPercent, Kind::U8},
    {"held", kFirstHeld, Kind::U32Pair},
    {"sent", kOwnSent, Kind::U32},
    {"recv", kOwnReceived, Kind::U32},
    {"state", kState, Kind::U16},
    {"cursor", kCursor, Kind::U32},
    {"last_sent", kLastSentPiece, Kind::U32},
    {"last_jump", kJumpPiece, Kind::U32},
    {"played", kPlayedPieces, Kind::U32},
    {"window_len", kWindowLength, Kind::U32},
    {"window_count", kWindowCount, Kind::U32},
    {"ready_ms", kReadyMs, Kind::U32},
    {"pool", kCandidateCount, Kind::U16Triple},
    {"pending", kPendingConnects, Kind::U32},
    {"transfers", kLiveTransfers, Kind::U16},
    {"target", kTargetPiece, Kind::U32},
    {"window_piece", kWindowPiece, Kind::U32},
};
// U32Pair reads two consecutive words, so "held" and "src" depend on the second word lying four
// bytes after the first.
static_assert(kLastHeld == kFirstHeld + 4 && kSourceHigh == kSourceLow + 4);
// Likewise, "pool" is a U16Triple read from kCandidateCount, so it prints the candidate, measured
// and in-use counts in that order.
static_assert(kMeasuredCount == kCandidateCount + 2 && kInUseCount == kCandidateCount + 4);
constexpr Field kFullFields[] = {{"held_first_copy", kBufferFirst, Kind::U32},
                                 {"held_last_copy", kBufferLast, Kind::U32},
                                 {"w41040", kZeroWord, Kind::U32}};

void AddField(JsonObject& json, const uint8_t* b, uint32_t size, const Field& f) {
    static constexpr uint32_t kWidth[] = {1, 2, 4, 8, 6, 4, 16, 64};
    // Skips a field whose bytes do not all fit. For example, a U32Pair needs 8 bytes, so at offset
    // 100 with size 104 nothing is written, never half a pair. Text is charged its full 64 bytes
    // even when its string ends sooner.
    if (f.offset + kWidth[static_cast<int>(f.kind)] > size) return;
    switch (f.kind) {
        case Kind::U8:
            json.Int(f.key, b[f.offset]);
            break;
        case Kind::U16:
            json.Int(f.key, ReadU16(b + f.offset));
            break;
        case Kind::U32:
            json.Int(f.key, ReadU32(b + f.offset));
            break;
        case Kind::U32Pair:
            json.Raw(f.key, "[" + std::to_string(ReadU32(b + f.offset)) + ", " +
                                std::to_string(ReadU32(b + f.offset + 4)) + "]");
            break;
        case Kind::U16Triple:
            json.Raw(f.key, "[" + std::to_string(ReadU16(b + f.offset)) + ", " +
                                std::to_string(ReadU16(b + f.offset + 2)) + ", " +
                                std::to_string(ReadU16(b + f.offset + 4)) + "]");
            break;
        case Kind::Ip:
            json.Str(f.key, IPv4Text(ReadU32(b + f.offset)));
            break;
        case Kind::Guid:
            json.Str(f.key, GuidBraceText(b + f.offset));
            break;
        case Kind::Text:
            // Stops at the first zero byte or after 64 bytes, so text with no terminator still
            // yields at most 64 characters.
            json.Str(f.key, std::string(reinterpret_cast<const char*>(b + f.offset),
                                        strnlen(reinterpret_cast<const char*>(b + f.offset), 64)));
            break;
    }
}

// Recent rate of the own rate meter: one counter's five slots over at most the last 5 s, the
// span at least 1 ms (unlike the meter's own figure, which is 0 before any time has passed).
long long RecentRate(const uint8_t* b, uint32_t slots, uint32_t now) {
    uint64_t sum = 0;
    for (uint32_t i = 0; i < kRateMeterSlots; ++i) sum += ReadU32(b + kRateMeter + slots + 4 * i);
    // Unsigned subtraction keeps the span right when the tick counter wraps between the start tick
    // and now.
    uint32_t span = now - ReadU32(b + kRateMeter + kRateMeterStartTick);
    if (span > kRecentRateWindowMs) span = kRecentRateWindowMs;
    if (span == 0) span = 1;
    // Example: slots summing to 12000 bytes with 3000 ms since the start tick give 12000*1000/3000
    // = 4000 bytes per second.
    return static_cast<long long>(sum * 1000 / span);
}

// Builds a JSON array of the used peer entries, each tagged with its slot index in "i", so gaps
// show which slots are free.
std::string PeerTable(const uint8_t* b, uint32_t size) {
    std::string list = "[";
    bool first = true;
    for (uint32_t k = 0; k < kPeerTableEntries; ++k) {
        const uint32_t at = kPeerTable + kPeerEntrySize * k;
        // A block too short for this entry ends the table here, since every later entry lies
        // further out.
        if (at + kPeerEntrySize > size) break;
        const PeerEntry entry = PeerEntry::ReadOnly(b + at);
        if (entry.IsFree()) continue;
        std::string requests = "[";
        for (uint32_t i = 0; i < kPeerEntryRequestSlots; ++i)
            requests += (i ? ", " : "") + std::to_string(entry.RequestAt(i));
        requests += "]";
        const PeerAddress stated = entry.StatedAddress();
        const CRateMeter meter = entry.Meter();
        list += (first ? "" : ", ") + JsonObject()
                                          .Int("i", k)
                                          .Int("state", static_cast<int>(entry.State()))
                                          .Int("incoming", entry.IsIncoming())
                                          .Int("source", entry.IsSource())
                                          .Str("id", GuidBraceText(entry.PeerId()))
                                          .Str("ip", IPv4Text(stated.ipv4))
                                          .Int("tcp", stated.tcp_port)
                                          .Int("udp", stated.udp_port)
                                          .Str("far_ip", IPv4Text(entry.ConnectionIPv4()))
                                          .Int("free_slots", entry.FreeSlots())
                                          .Int("map_first", entry.MapFirst())
                                          .Int("map_end", entry.MapEnd())
                                          .Int("sent", meter.TotalSent())
                                          .Int("recv", meter.TotalReceived())
                                          .Int("outstanding", entry.Outstanding())
                                          .Int("window", entry.Window())
                                          .Int("lost", entry.Lost())
                                          .Raw("requests", requests)
                                          .Text();
        first = false;
    }
    return list + "]";
}
}  // namespace

std::string StatsBlockName(const uint8_t* guid) {
    return kNamePrefix + GuidBraceText(guid);
}

void PrintStats(const uint8_t* guid, const uint8_t* b, uint32_t size, bool peers, bool full) {
    const uint32_t now = EngineTick();
    JsonObject json;
    json.Str("guid", GuidBraceText(guid)).Int("t", now);
    for (const Field& f : kChannelFields) AddField(json, b, size, f);
    // Rates are added only when the whole rate meter lies inside the block, since RecentRate reads
    // its slots and start tick without checking size.
    if (size >= kRateMeter + kRateMeterSize)
        json.Int("sent_Bps", RecentRate(b, kRateMeterSlotsSent, now))
            .Int("recv_Bps", RecentRate(b, kRateMeterSlotsReceived, now));
    if (full) {
        for (const Field& f : kFullFields) AddField(json, b, size, f);
    }
    if (peers) json.Raw("peers", PeerTable(b, size));
    PrintEvent("stats", json);
}
