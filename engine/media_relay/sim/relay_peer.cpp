/*
 * Runs one engine host in the simulated world. Start adds two nodes at the same IPv4, one for the
 * host and one for its player. It then creates the HostStandIn, fills the system-information and
 * creation blocks, constructs and opens CRelaySession from that block, and starts a StreamPlayer
 * on the session's stream port. After each delivery on the host's node, Probe records the first
 * link and the first held data piece. Stop crashes both nodes and frees the session and host,
 * while Life reports the times and counters at any moment.
 */
#include "relay_peer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "host_stand_in.h"
#include "packets/wire_bytes.h"
#include "pieces/stream_buffer.h"
#include "session/relay_param_block.h"
#include "session/relay_session.h"
#include "session/stats_block.h"
#include "sys_info_layout.h"
#include "sim_world.h"
#include "stream_player.h"
#include "transfer/peer_transfer.h"

namespace sim {

namespace {

// The creation block's component type, read by the framework rather than the module.
constexpr uint32_t kComponentTypeOffset = 136;

}  // namespace

RelayPeer::RelayPeer(World& world, RelayPeerConfig config) : m_world(world), m_config(std::move(config)) {}

RelayPeer::~RelayPeer() {
    if (m_running) Stop(false);
}

// Needs m_host and m_node, so it runs only after the HostStandIn exists; the ports written are the
// ones the host actually bound.
void RelayPeer::BuildSysInfo() {
    m_sys_info.assign(sys_info::kSize, 0);
    uint8_t* b = m_sys_info.data();
    WriteU16(b + sys_info::kTcpPort, m_host->TcpPort());
    WriteU16(b + sys_info::kUdpPort, m_host->UdpPort());
    // Any nonzero word: the notifications then reach the world's recorder.
    WriteU32(b + sys_info::kNotifyWindow, static_cast<uint32_t>(m_node->Id()));
    WriteU16(b + sys_info::kConnectionLimit, m_config.connection_limit);
    WriteU16(b + sys_info::kTransferLimit, m_config.transfer_limit);
    std::memcpy(b + sys_info::kInstanceGuid, m_config.instance, 16);
    WriteU16(b + sys_info::kAddressCount, 1);
    WriteIPv4(b + sys_info::kAddresses, m_config.ipv4);
}

// Must follow BuildSysInfo: the block keeps a pointer to m_sys_info's data, which stays valid only
// while that vector is not reassigned.
void RelayPeer::BuildCreationBlock() {
    using namespace relay_param;
    m_block.assign(kFullLength, 0);
    uint8_t* b = m_block.data();
    WriteU32(b + kTotalLength, kFullLength);
    WriteU32(b + kComponentTypeOffset, CRelaySession::kComponentTypeLive);
    std::memcpy(b + kComponentGuid, m_config.channel, 16);
    WriteU32(b + kUdpSocket, static_cast<uint32_t>(m_host->UdpSocket()));
    WriteU32(b + kSysInfoBlock, ToWord(m_sys_info.data()));
    WriteU32(b + kCreateNetRequest, ToWord(reinterpret_cast<const void*>(HostStandIn::RequestFactory())));
    // Lists longer than the block can hold are cut: with 10 configured links and a kMaxLinks of 8,
    // only the first 8 are written and the count says 8.
    const uint32_t links = static_cast<uint32_t>(std::min<size_t>(m_config.links.size(), kMaxLinks));
    WriteU16(b + kLinkCount, static_cast<uint16_t>(links));
    for (uint32_t i = 0; i < links; ++i) WriteLinkEntry(b + kLinkEntries + kLinkEntrySize * i, m_config.links[i]);
    const uint32_t sources = static_cast<uint32_t>(std::min<size_t>(m_config.sources.size(), kMaxSourcePeers));
    WriteU32(b + kSourceCount, sources);
    for (uint32_t i = 0; i < sources; ++i)
        WritePeerAddress(b + kSourcePeers + kSourcePeerSize * i, m_config.sources[i]);
}

bool RelayPeer::Start() {
    m_created = m_world.Now();
    m_node = m_world.AddNode(m_config.name, m_config.ipv4, m_config.emulation);
    m_player_node = m_world.AddNode(m_config.name + ".player", m_config.ipv4);
    // Set before opening so that Stop and the destructor still crash both nodes and clean up when
    // Start fails below.
    m_running = true;
    {
        World::Scope scope(m_node);
        m_host = std::make_unique<HostStandIn>(m_config.tcp_port, m_config.udp_port);
        BuildSysInfo();
        BuildCreationBlock();
        // As the module's create entry does.
        m_session = new (std::nothrow) CRelaySession(m_block.data());
        if (!m_session || !m_session->Open()) {
            delete m_session;
            m_session = nullptr;
            return false;
        }
        m_opened = true;
        m_host->SetComponent(m_config.channel, m_session->AsTarget());
        // Probe runs only once the session is open, and Stop clears it before deleting the
        // session.
        m_node->SetAfterDelivery([this] { Probe(); });
    }
    const uint16_t stream_port = ReadU16(m_session->StatsBlock() + stats_block::kStreamPort);
    World::Scope scope(m_player_node);
    m_player = std::make_unique<StreamPlayer>(m_config.ipv4, stream_port);
    m_player->Start();
    return true;
}

void RelayPeer::Probe() {
    // Each time is kept only from its first sighting; once both are set, the probe does nothing.
    if (m_joined && m_held) return;
    const uint8_t* stats = m_session ? m_session->StatsBlock() : nullptr;
    if (!stats) return;
    if (!m_joined && ReadU16(stats + stats_block::kState) == stats_block::kStateLinked) m_joined = m_world.Now();
    const CStreamBuffer* buffer = m_session->GetStreamBuffer();
    if (!m_held && buffer && buffer->FirstDataPiece() != 0) m_held = m_world.Now();
}

void RelayPeer::Stop(bool killed) {
    if (!m_running) return;
    m_running = false;
    m_killed = killed;
    m_ended = m_world.Now();
    if (m_player) {
        World::Scope scope(m_player_node);
        m_player->Stop();
    }
    m_world.CrashNode(m_player_node);
    m_world.CrashNode(m_node);
    World::Scope scope(m_node);
    // Cleared before the session is deleted, so no later delivery can call Probe on a freed
    // session.
    m_node->SetAfterDelivery(nullptr);
    delete m_session;
    m_session = nullptr;
    m_host.reset();
}

PeerLife RelayPeer::Life() const {
    PeerLife life;
    life.name = m_config.name;
    life.opened = m_opened;
    life.killed = m_killed;
    life.created = m_created;
    // A life that is still running reports the current time as its end.
    life.ended = m_running ? m_world.Now() : m_ended;
    life.joined = m_joined;
    life.held = m_held;
    if (m_player) life.playback = m_player->Tally();
    if (m_node) {
        life.traffic = m_node->Traffic();
        life.requests = m_node->Notices(CPeerTransfer::kNotifyRequested);
        life.timeouts = m_node->Notices(CPeerTransfer::kNotifyTimedOut);
        life.pieces_in = m_node->Notices(CPeerTransfer::kNotifyReceived);
        life.peak_held_bytes = m_node->PeakHeldBytes();
    }
    return life;
}

}  // namespace sim
