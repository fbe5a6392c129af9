/*
 * Keeps peer addresses in three states and hands them out. New addresses wait as candidates in
 * arrival order. Addresses with a reported value sit as measured, ordered by value. Handed-out
 * addresses sit in use, indexed both by value and by arrival. Each node lives in m_entries under
 * its PeerKey and holds iterators into the indexes of its state, so Unfile must run before a node
 * changes state or is erased. AddCandidate and ReportPeer feed the pool, TakeCandidate and
 * NextPeer hand addresses out, ReportTransfer and Expire move or drop in-use peers, and
 * PublishCounts copies the sizes into the owner's stats block.
 */
#include "peers/peer_address_pool.h"

#include <algorithm>

#include "engine_tick.h"
#include "packets/own_packet_fields.h"
#include "packets/wire_bytes.h"
#include "session/stats_block.h"

namespace {
// Clamps instead of wrapping: a = UINT32_MAX - 5 and b = 10 gives UINT32_MAX.
uint32_t SaturatingAdd(uint32_t a, uint32_t b) {
    return a > UINT32_MAX - b ? UINT32_MAX : a + b;
}

// The stats block fields are 16 bits wide, so a count of 70000 is published as 65535.
uint16_t CountField(size_t count) {
    return static_cast<uint16_t>(std::min<size_t>(count, UINT16_MAX));
}
}  // namespace

CPeerAddressPool::CPeerAddressPool(CPeerAddressPoolOwner* owner, uint32_t rest_ms)
    : m_owner(owner), m_rest_ms(rest_ms) {}

// Without an owner or a stats block, no address counts as the pool's own.
bool CPeerAddressPool::IsOwnAddress(const PeerAddress& address) const {
    const uint8_t* stats = m_owner ? m_owner->StatsBlock() : nullptr;
    if (!stats) return false;
    return address == own_fields::Address(stats);
}

// An address with a zero IPv4 field or a zero port is never filed, nor is the pool's own address
// or a known source peer.
bool CPeerAddressPool::Admissible(const PeerAddress& address) const {
    if (address.ipv4 == 0 || address.tcp_port == 0 || address.udp_port == 0) return false;
    if (IsOwnAddress(address)) return false;
    return !m_source_peers.Contains(address);
}

bool CPeerAddressPool::AddCandidate(const PeerAddress& address) {
    // A duplicate is refused whatever its current state, so a measured or in-use peer is never
    // sent back to the candidates.
    if (!Admissible(address) || Lookup(address)) return false;
    if (CandidateCount() >= kMaxCandidates) return false;
    FileAsCandidate(NewEntry(address));
    return true;
}

bool CPeerAddressPool::ReportPeer(const PeerAddress& address, uint32_t value) {
    if (!Admissible(address)) return false;
    // A zero value carries no measurement, so the address is only heard of.
    if (value == 0) return AddCandidate(address);
    Node* node = Lookup(address);
    // Only a peer the pool handed out can answer with a measurement; anyone else could plant
    // peers with a round-trip time of its choosing, so they are only heard of.
    if (!node) return AddCandidate(address);
    // Candidates and measured peers are left alone and the report is refused.
    if (node->entry.state != PeerAddressState::kInUse) return false;
    Unfile(node);
    FileAsMeasured(node, value);
    PublishCounts();
    return true;
}

// Candidates leave in arrival order, lowest arrival number first.
bool CPeerAddressPool::TakeCandidate(PeerAddress* address) {
    while (!m_candidate_queue.empty()) {
        Node* node = m_candidate_queue.begin()->second;
        // Source peers found after the address came in are never handed out.
        if (m_source_peers.Contains(node->entry.address)) {
            Delete(node);
            continue;
        }
        // With the active set full, the candidate stays queued for a later call.
        if (ActiveFull()) return false;
        Unfile(node);
        // Set before FileInUse, since the in-use index is keyed by the current value.
        // TakeCandidate leaves last_picked_tick untouched; only NextPeer sets it.
        node->entry.value = kGreetingValue;
        FileInUse(node, EngineTick());
        *address = node->entry.address;
        return true;
    }
    return false;
}

bool CPeerAddressPool::IsRested(const PeerAddressPoolEntry& entry, uint32_t now) const {
    // 0 means never handed out: due at once.
    return entry.last_picked_tick == 0 || TickElapsed(now, entry.last_picked_tick) > m_rest_ms;
}

// Scans in-use peers from the lowest value up and returns the first rested one without unfiling
// it; the caller does that.
CPeerAddressPool::Node* CPeerAddressPool::TakeRestedInUse(uint32_t now) {
    for (const auto& [value, node] : m_in_use_by_value) {
        if (IsRested(node->entry, now)) return node;
    }
    return nullptr;
}

// Measured peers go first, lowest value first. Only when none are left is a rested in-use peer
// given again, reported with kRestedPickValue rather than its stored value. *value stays 0 on a
// false return.
bool CPeerAddressPool::NextPeer(PeerAddress* address, uint32_t* value) {
    const uint32_t now = EngineTick();
    *value = 0;
    for (;;) {
        Node* node;
        uint32_t given;
        if (!m_measured_by_value.empty()) {
            node = m_measured_by_value.begin()->second;
            given = node->entry.value;
        } else {
            node = TakeRestedInUse(now);
            if (!node) return false;
            given = kRestedPickValue;
        }
        if (m_source_peers.Contains(node->entry.address)) {
            Delete(node);
            continue;
        }
        Unfile(node);
        // Tick 0 is kept for "never picked"; a pick exactly at 0 is stored one ms later.
        node->entry.last_picked_tick = now != 0 ? now : 1;
        // Each pick raises the stored value, so a peer picked often sorts behind others in the
        // in-use index.
        node->entry.value = SaturatingAdd(node->entry.value, kPickPenalty);
        FileInUse(node, now);
        *address = node->entry.address;
        *value = given;
        return true;
    }
}

bool CPeerAddressPool::ReportTransfer(const PeerAddress& address, uint32_t value) {
    if (!Admissible(address)) return false;
    // Any value above kTransferFailedAbove is a failure; lower values are taken as a measurement.
    const bool failed = value > kTransferFailedAbove;
    Node* node = Lookup(address);
    if (!node) {
        if (failed) return AddCandidate(address);
        // An unknown peer with a good transfer skips the candidate stage and is filed as measured
        // directly.
        if (ActiveFull()) return false;
        FileAsMeasured(NewEntry(address), value);
        return true;
    }
    // Reports about candidates or measured peers are accepted but change nothing.
    if (node->entry.state != PeerAddressState::kInUse) return true;
    if (failed && CandidateCount() >= kMaxCandidates) {
        Delete(node);  // no room among the candidates: forget the failed peer
        return true;
    }
    Unfile(node);
    if (failed) {
        // FileAsCandidate resets the value to 0, so the failed peer must be measured again.
        FileAsCandidate(node);
    } else {
        FileAsMeasured(node, value);
    }
    return true;
}

// The arrival index grows with each FileInUse, so the oldest in-use peers come first and the loop
// stops at the first one younger than max_age_ms.
void CPeerAddressPool::Expire(uint32_t max_age_ms) {
    const uint32_t now = EngineTick();
    while (!m_in_use_by_arrival.empty()) {
        Node* oldest = m_in_use_by_arrival.begin()->second;
        if (TickElapsed(now, oldest->entry.in_use_tick) < max_age_ms) break;
        Delete(oldest);
    }
    PublishCounts();
}

const PeerAddressPoolEntry* CPeerAddressPool::Find(const PeerAddress& address) const {
    auto it = m_entries.find(PeerKey(address));
    return it == m_entries.end() ? nullptr : &it->second.entry;
}

// Mutable twin of Find, for the pool's own filing code.
CPeerAddressPool::Node* CPeerAddressPool::Lookup(const PeerAddress& address) {
    auto it = m_entries.find(PeerKey(address));
    return it == m_entries.end() ? nullptr : &it->second;
}

// operator[] returns the existing node for a known key, so callers check Lookup first.
CPeerAddressPool::Node* CPeerAddressPool::NewEntry(const PeerAddress& address) {
    Node& node = m_entries[PeerKey(address)];
    node.entry.address = address;
    return &node;
}

void CPeerAddressPool::Unfile(Node* node) {
    switch (node->entry.state) {
        case PeerAddressState::kCandidate:
            m_candidate_queue.erase(node->by_arrival);
            break;
        case PeerAddressState::kMeasured:
            m_measured_by_value.erase(node->by_value);
            break;
        case PeerAddressState::kInUse:
            m_in_use_by_value.erase(node->by_value);
            m_in_use_by_arrival.erase(node->by_arrival);
            break;
    }
}

// The node pointer is dangling once this returns.
void CPeerAddressPool::Delete(Node* node) {
    Unfile(node);
    m_entries.erase(PeerKey(node->entry.address));
}

void CPeerAddressPool::FileAsCandidate(Node* node) {
    node->entry.state = PeerAddressState::kCandidate;
    node->entry.value = 0;
    // Candidates and in-use peers draw from the same arrival counter.
    node->by_arrival = m_candidate_queue.emplace(m_next_arrival++, node).first;
}

void CPeerAddressPool::FileAsMeasured(Node* node, uint32_t value) {
    node->entry.state = PeerAddressState::kMeasured;
    node->entry.value = value;
    // The returned iterator is stored directly, so equal values can be filed side by side.
    node->by_value = m_measured_by_value.emplace(value, node);
}

void CPeerAddressPool::FileInUse(Node* node, uint32_t now) {
    node->entry.state = PeerAddressState::kInUse;
    node->entry.in_use_tick = now;
    node->by_value = m_in_use_by_value.emplace(node->entry.value, node);
    node->by_arrival = m_in_use_by_arrival.emplace(m_next_arrival++, node).first;
}

void CPeerAddressPool::PublishCounts() {
    uint8_t* stats = m_owner ? m_owner->StatsBlock() : nullptr;
    if (!stats) return;
    WriteU16(stats + stats_block::kCandidateCount, CountField(CandidateCount()));
    WriteU16(stats + stats_block::kMeasuredCount, CountField(MeasuredCount()));
    WriteU16(stats + stats_block::kInUseCount, CountField(InUseCount()));
}
