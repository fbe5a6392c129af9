/*
 * Runs the simulated stream source. A one-shot timer produces data pieces on a schedule set by the
 * stream rate and stores each as a ready-made 'F' packet in a deque, next to a fixed header
 * packet. A periodic housekeeping timer evicts pieces older than the window, republishes the held
 * range and sends due availability maps. Accepted connections are kept by serial; each hands its
 * frames to Handle, which answers hellos with a peer list, requests with stored packets or an
 * unavailable notice, and closes with removal. Datagram hellos get the same peer list, with no
 * relay left out.
 */
#include "stream_source.h"

#include <algorithm>
#include <cstring>

#include "engine_tables.h"
#include "engine_tick.h"
#include "io/tcp_socket.h"
#include "message_ids.h"
#include "packets/hello_packet.h"
#include "packets/packet_header.h"
#include "packets/peer_list_packet.h"
#include "packets/transfer_packets.h"
#include "packets/wire_bytes.h"
#include "pieces/piece.h"
#include "sim_world.h"
#include "stream_payload.h"

namespace sim {

namespace {

// The peer list carries at most this many other relays; greeted connections beyond it are left
// out.
constexpr uint32_t kMaxListedRelays = kPeerListMaxOtherRecords;
// Each availability byte marks eight pieces, so one map covers at most this many.
constexpr uint32_t kMaxMapPieces = 8 * kMaxAvailabilityBytes;

// Lays out a piece frame: the piece transfer header, then number, kind, a 16-bit body length and
// the body, each at its fixed offset.
std::vector<uint8_t> PiecePacket(uint32_t number, uint8_t kind, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> packet(kPieceBodyOffset + body.size());
    WriteTransferHeader(packet.data(), kPacketPiece);
    WriteU32(&packet[kPieceNumberOffset], number);
    packet[kPieceKindOffset] = kind;
    WriteU16(&packet[kPieceBodyLengthOffset], static_cast<uint16_t>(body.size()));
    std::copy(body.begin(), body.end(), packet.begin() + kPieceBodyOffset);
    return packet;
}

// The header piece body is an 8-byte prefix (payload type, zero, data length, zero) followed by
// the header data.
std::vector<uint8_t> HeaderBody() {
    const std::string& data = stream_payload::HeaderData();
    std::vector<uint8_t> body(8 + data.size());
    WriteU16(&body[0], stream_payload::kHeaderType);
    WriteU16(&body[2], 0);
    WriteU16(&body[4], static_cast<uint16_t>(data.size()));
    WriteU16(&body[6], 0);
    std::memcpy(&body[8], data.data(), data.size());
    return body;
}

SimTime Now() {
    return World::Current()->Now();
}

}  // namespace

// One relay's connection to the source.
class StreamSource::Connection : public CSocketEventSink {
public:
    // The far end's IPv4 is taken from the socket at accept time; PeerList reports it in place of
    // the address the relay states in its hello.
    Connection(StreamSource* source, int serial, int socket_id)
        : source(source), serial(serial), socket(std::make_unique<CTcpSocket>(socket_id)) {
        socket->SetSink(this);
        NetSockAddr far_end{};
        socket->PeerAddress(&far_end);
        seen_ipv4 = SocketAddressIPv4(far_end);
    }

    // Handle may refuse or remove this connection, which destroys it, so the owner and serial are
    // copied first and the map is searched again before re-arming.
    void OnData(CNetSocket*, const uint8_t* data, uint32_t length) override {
        StreamSource* owner = source;
        const int id = serial;
        owner->Handle(*this, data, length);
        // The connection may be gone now; only then is nothing armed again.
        auto it = owner->m_connections.find(id);
        if (it != owner->m_connections.end()) it->second->socket->StartReceive();
    }
    // Removal destroys this Connection from inside its own callback; nothing may touch it
    // afterwards.
    void OnClosed(CNetSocket*, uint32_t) override { source->Remove(*this); }

    void Send(const uint8_t* data, uint32_t length) { socket->Send(data, length); }

    StreamSource* source;
    int serial;
    std::unique_ptr<CTcpSocket> socket;
    uint32_t seen_ipv4 = 0;
    bool greeted = false;
    PeerAddress stated;
    // When the next periodic 'D' is due; the first greeting sends one at once and sets this.
    SimTime next_availability = 0;
};

// The listening port is read back from the bound socket. The header is numbered base, data pieces
// start at base + 1, and the ProduceDue call here produces piece index 0 at once, since its time
// stamp is 0.
StreamSource::StreamSource(const SourceConfig& config) : m_config(config) {
    if (Node* node = World::Current()->CurrentNode()) m_ipv4 = node->IPv4();
    m_listener = NetCreateBoundSocket(kNetKindTcp, config.tcp_port);
    if (m_listener >= 0) {
        NetSockAddr local{};
        NetGetLocalAddress(m_listener, &local);
        m_tcp_port = SocketAddressPort(local);
        NetSetHandler(m_listener, this);
    }
    m_udp = std::make_unique<DatagramEndpoint>(
        config.udp_port,
        [this](const uint8_t* data, uint32_t length, const NetSockAddr& from) { AnswerDatagram(data, length, from); });
    m_header = PiecePacket(config.base, PIECE_HEADER, HeaderBody());
    m_first_held = config.base + 1;
    m_log.SetFirstPiece(config.base + 1);
    m_started = Now();
    m_next_range = m_started;
    m_produce.SetOwner(this);
    m_housekeeping.SetOwner(this);
    ProduceDue();
    m_housekeeping.Start(kHousekeepingMs);
}

// Timers stop first so no callback runs during teardown; connections go before the listener is
// destroyed.
StreamSource::~StreamSource() {
    m_produce.Stop();
    m_housekeeping.Stop();
    m_connections.clear();
    m_udp.reset();
    if (m_listener >= 0) NetDestroySocket(m_listener);
}

PeerAddress StreamSource::Address() const {
    PeerAddress address;
    address.ipv4 = m_ipv4;
    address.tcp_port = m_tcp_port;
    address.udp_port = m_udp ? m_udp->Port() : 0;
    return address;
}

uint32_t StreamSource::OpenTransfers() const {
    return static_cast<uint32_t>(m_connections.size());
}

// --- production ---

uint32_t StreamSource::TimeStamp(uint64_t index) const {
    // Milliseconds of stream time at the start of a piece: bits produced before it, times 1000,
    // over the bit rate. With the defaults (8084 bytes, 500000 bps), index 1 gives 64672000 /
    // 500000 = 129 ms and index 10 gives 1293 ms.
    return static_cast<uint32_t>(index * m_config.piece_bytes * 8000 / m_config.rate_bps);
}

SimTime StreamSource::DueAt(uint64_t index) const {
    return m_started + Ms(TimeStamp(index));
}

// Produces every piece whose due time has passed, so a late timer catches up with several pieces
// in one call. The stream offset grows by each record's actual size.
void StreamSource::ProduceDue() {
    const SimTime now = Now();
    while (DueAt(m_next_index) <= now) {
        const uint32_t number = m_config.base + 1 + static_cast<uint32_t>(m_next_index);
        const uint32_t time_stamp = TimeStamp(m_next_index);
        std::vector<uint8_t> body(kDataPiecePrefix);
        WriteU32(&body[0], time_stamp);
        WriteU32(&body[4], m_config.base);
        const std::vector<uint8_t> record =
            stream_payload::Record(number, time_stamp, static_cast<uint32_t>(m_stream_offset), m_config.piece_bytes);
        body.insert(body.end(), record.begin(), record.end());
        m_data.push_back(PiecePacket(number, PIECE_DATA, body));
        m_log.Produced(number, now);
        m_stream_offset += record.size();
        ++m_next_index;
    }
    ScheduleProduction();
}

// After ProduceDue's loop the next piece is due strictly later, so the difference is positive; it
// is rounded up to whole milliseconds so the timer never fires early (128656 µs becomes 129 ms).
void StreamSource::ScheduleProduction() {
    const SimTime due = DueAt(m_next_index);
    const SimTime now = Now();
    m_produce.Stop();
    m_produce.Start(static_cast<uint32_t>((due - now + kMicrosPerMs - 1) / kMicrosPerMs));
}

// Drops front pieces whose production time plus the window lies before now, advancing m_first_held
// so that Packet's index arithmetic stays valid. The header piece is never evicted.
void StreamSource::Evict() {
    const SimTime window = Seconds(m_config.window_s);
    const SimTime now = Now();
    while (!m_data.empty() && m_log.ProducedAt(m_first_held) + window < now) {
        m_data.pop_front();
        ++m_first_held;
    }
}

void StreamSource::OnTimer(CCoreTimer* timer) {
    if (timer == &m_produce) {
        ProduceDue();
    } else if (timer == &m_housekeeping) {
        Housekeeping();
    }
}

// Runs every 100 ms; the range is republished at most once per kRangeMs, and only greeted
// connections get periodic maps.
void StreamSource::Housekeeping() {
    Evict();
    const SimTime now = Now();
    if (now >= m_next_range && !m_data.empty()) {
        m_published = {m_first_held, m_first_held + static_cast<uint32_t>(m_data.size()) - 1};
        m_next_range = now + Ms(kRangeMs);
    }
    std::vector<int> due;
    for (const auto& [serial, connection] : m_connections)
        if (connection->greeted && connection->next_availability <= now) due.push_back(serial);
    for (int serial : due) SendAvailability(*m_connections[serial]);
}

// The first comparison excludes pieces below m_first_held before the unsigned subtraction; with
// m_first_held 1000006 and 20 pieces held, 1000010 maps to index 4.
const std::vector<uint8_t>* StreamSource::Packet(uint32_t piece) const {
    if (piece == m_config.base) return &m_header;
    if (piece >= m_first_held && piece - m_first_held < m_data.size()) return &m_data[piece - m_first_held];
    return nullptr;
}

// --- connections ---

int StreamSource::OnMessage(FrameworkMessage* msg) {
    // Only accepts from the source's own listener count; every other message is ignored.
    if (msg->id == MSG_NET_ACCEPT && static_cast<int>(msg->sender) == m_listener) Accept(static_cast<int>(msg->p1));
    return 0;
}

// The connection is made even when full so the refusal can travel over it. Fullness is judged
// before it is added: with max_transfers 4 and 4 open, the fifth is refused. The hello's free
// slots count the new one: with 3 open before, 0 are advertised.
void StreamSource::Accept(int socket_id) {
    const int serial = m_next_serial++;
    const bool full = OpenTransfers() >= m_config.max_transfers;
    Connection& connection = *(m_connections[serial] = std::make_unique<Connection>(this, serial, socket_id));
    if (full) {
        Refuse(connection);
        return;
    }
    PeerPacket hello;
    const uint32_t open = OpenTransfers();
    const uint8_t free_slots = static_cast<uint8_t>(open >= m_config.max_transfers ? 0 : m_config.max_transfers - open);
    BuildHelloPacket(hello, m_config.channel_guid, m_config.peer_id, Address(), free_slots, EngineTick());
    connection.Send(hello.bytes, hello.length);
    connection.socket->StartReceive();
}

// Counts the refusal whether or not the refusal packet could be built.
void StreamSource::Refuse(Connection& connection) {
    ++m_refusals;
    CTransferPacket refusal = BuildControlPacket(kControlRefused, nullptr, 0);
    if (!refusal.IsEmpty()) connection.Send(refusal.Data(), refusal.Length());
    Remove(connection);  // the close is graceful: the refusal still reaches the relay
}

void StreamSource::Remove(Connection& connection) {
    m_connections.erase(connection.serial);
}

// Ungreeted connections and the asker are skipped; each listed relay keeps its stated ports but
// carries the IPv4 seen on its socket.
std::vector<uint8_t> StreamSource::PeerList(uint32_t echoed_tick, const Connection* asking) const {
    std::vector<PeerRecord> others;
    for (const auto& [serial, connection] : m_connections) {
        if (!connection->greeted || connection.get() == asking || others.size() >= kMaxListedRelays) continue;
        PeerAddress address = connection->stated;
        address.ipv4 = connection->seen_ipv4;
        others.push_back(PeerRecord{address, 0, 0});
    }
    PeerPacket list;
    BuildPeerListPacket(list, m_config.channel_guid, m_config.peer_id, echoed_tick, Record(), others.data(),
                        static_cast<uint32_t>(others.size()));
    return std::vector<uint8_t>(list.bytes, list.bytes + list.length);
}

void StreamSource::Greet(Connection& connection, const PeerAddress& stated) {
    connection.greeted = true;
    connection.stated = stated;
}

// A frame too short to hold a type reads as type 0. Until greeted, every frame must be a valid
// hello of this channel or the connection is refused. Once greeted, a repeated hello of the
// channel updates the stated address and gets a fresh list but no extra map; a foreign hello is
// ignored.
void StreamSource::Handle(Connection& connection, const uint8_t* data, uint32_t length) {
    const uint8_t type = length > kPacketTypeOffset ? data[kPacketTypeOffset] : 0;
    if (!connection.greeted || type == kPacketHello) {
        HelloView hello(data, length);
        const bool ours = hello.IsValid() && SameGuid(hello.ChannelGuid(), m_config.channel_guid);
        if (!connection.greeted && !ours) {
            Refuse(connection);
            return;
        }
        if (!ours) return;
        const bool first = !connection.greeted;
        Greet(connection, hello.Address());
        const std::vector<uint8_t> list = PeerList(hello.Tick(), &connection);
        connection.Send(list.data(), static_cast<uint32_t>(list.size()));
        if (first) SendAvailability(connection);
        return;
    }
    if (type == kPacketControl) {
        ControlView control(data, length);
        if (control.IsValid() && (control.Kind() == kControlClose || control.Kind() == kControlRefused))
            Remove(connection);
        return;
    }
    if (type == kPacketPieceRequest) {
        PieceRequestView request(data, length);
        if (!request.IsValid()) return;
        for (uint32_t i = 0; i < request.Count(); ++i) Serve(connection, request.PieceAt(i));
    }
    // 'B', 'D' and '@' kind 2 from relays carry nothing for the source.
}

// A held piece (or the header) is sent as its stored packet; anything else gets an unavailable
// notice, if one could be built.
void StreamSource::Serve(Connection& connection, uint32_t piece) {
    if (const std::vector<uint8_t>* packet = Packet(piece)) {
        connection.Send(packet->data(), static_cast<uint32_t>(packet->size()));
        return;
    }
    CTransferPacket missing = BuildPieceUnavailablePacket(piece);
    if (!missing.IsEmpty()) connection.Send(missing.Data(), missing.Length());
}

// The next map is scheduled before any early return. Bits mark the first count pieces from the
// highest bit down: count 13 gives 2 bytes, 0xFF then 0xFF << 3 = 0xF8. An empty deque sends a map
// starting at 0 with no bytes.
void StreamSource::SendAvailability(Connection& connection) {
    connection.next_availability = Now() + Ms(kAvailabilityMs);
    StatusRecord status;
    const uint32_t open = OpenTransfers();
    status.free_slots = static_cast<uint8_t>(open >= m_config.max_transfers ? 0 : m_config.max_transfers - open);
    status.incoming = static_cast<uint8_t>(std::min<uint32_t>(open, 255));
    const uint32_t count = std::min<uint32_t>(static_cast<uint32_t>(m_data.size()), kMaxMapPieces);
    const uint32_t bytes = (count + 7) / 8;
    CTransferPacket map = BuildAvailabilityPacket(status, count ? m_first_held : 0, nullptr, bytes);
    uint8_t* bits = AvailabilityBits(map);
    if (!bits && bytes) return;
    // Every data piece from the first held on is held; header pieces are never marked.
    if (bytes) {
        std::memset(bits, 0xFF, count / 8);
        if (count % 8) bits[count / 8] = static_cast<uint8_t>(0xFF << (8 - count % 8));
    }
    connection.Send(map.Data(), map.Length());
}

// Hellos of other channels are ignored; passing no asker lists every greeted relay.
void StreamSource::AnswerDatagram(const uint8_t* data, uint32_t length, const NetSockAddr& from) {
    HelloView hello(data, length);
    if (!hello.IsValid() || !SameGuid(hello.ChannelGuid(), m_config.channel_guid)) return;
    const std::vector<uint8_t> list = PeerList(hello.Tick(), nullptr);
    m_udp->SendTo(list.data(), static_cast<uint32_t>(list.size()), from);
}

}  // namespace sim
