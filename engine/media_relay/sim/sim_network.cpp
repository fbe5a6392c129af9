/*
 * Simulates the sockets of all nodes on an event queue. Sockets live in m_sockets by id and
 * bindings in m_bound by address, port and kind, and each node's outgoing traffic passes through
 * its own Uplink. Sent data goes from Queue or SendTo through Transmit and the uplink to
 * Propagate, then to a scheduled Arrive or DatagramArrives. From there it enters the receiving
 * socket's queue, and Pump passes it to PostEvent, which hands it to the socket's handler through
 * the dispatch. Connections are set up by scheduled events for the connect, its answer, a refusal
 * or a time-out. Receivers must arm each delivery: one frame per StartReceive, one datagram per
 * PostReceiveFrom, and stream data only while buffers come back through FreeBuffer.
 */
#include "sim_network.h"

#include <algorithm>
#include <cstring>

#include "message_ids.h"
#include "net_buffers.h"
#include "packets/packet_header.h"
#include "peers/peer_address.h"
#include "sim_node.h"

namespace sim {

namespace {

// Tells piece frames from control frames for the traffic counters; a frame too short to hold the
// type byte counts as control.
bool IsPieceFrame(const uint8_t* data, uint32_t length) {
    return length > kTransferTypeOffset && data[kTransferTypeOffset] == kPacketPiece;
}

}  // namespace

Network::Network(EventQueue& events, MessageDispatch& dispatch, SeededRandom random)
    : m_events(events), m_dispatch(dispatch), m_random(random) {}

Network::~Network() = default;

// ---------------------------------------------------------------------------------------------
// Hosts

void Network::AddNode(Node* node) {
    // Several nodes may share one IPv4, as a host and its player do; HostNode answers with the
    // first of them.
    m_hosts[node->IPv4()].push_back(node);
    // The uplink paces this node's outgoing transmissions at its upload rate and hands each one on
    // to Propagate.
    m_uplinks[node->Id()] = std::make_unique<Uplink>(m_events, node->Link().uplink_bytes_per_s,
                                                     [this, node](Transmission&& t) { Propagate(node, std::move(t)); });
}

Node* Network::HostNode(uint32_t ipv4) const {
    auto it = m_hosts.find(ipv4);
    return it == m_hosts.end() || it->second.empty() ? nullptr : it->second.front();
}

void Network::CrashNode(Node* node) {
    auto host = m_hosts.find(node->IPv4());
    if (host != m_hosts.end()) {
        std::erase(host->second, node);
        if (host->second.empty()) m_hosts.erase(host);
    }
    if (auto uplink = m_uplinks.find(node->Id()); uplink != m_uplinks.end()) uplink->second->Drop();
    // The node's sockets are walked over a copy of its id set. Each one is unbound and erased
    // without a graceful close, and a connected one that has not ended first sends a reset
    // straight to Propagate, skipping any data still queued.
    const std::set<int> ids = m_node_sockets[node->Id()];
    for (int id : ids) {
        SimSocket* socket = FindAny(id);
        if (!socket) continue;
        if (socket->IsConnection() && socket->state == SimSocket::kConnected && !socket->sent_end)
            SendEnd(*socket, kReset, false);
        Unbind(*socket);
        m_sockets.erase(id);
    }
    m_node_sockets.erase(node->Id());
}

// ---------------------------------------------------------------------------------------------
// Sockets and addresses

SimSocket* Network::FindAny(int socket) {
    auto it = m_sockets.find(socket);
    return it == m_sockets.end() ? nullptr : &it->second;
}

SimSocket* Network::Find(Node* node, int socket) {
    SimSocket* s = FindAny(socket);
    return s && s->node == node ? s : nullptr;  // another node's id is unknown here
}

const SimSocket* Network::Find(Node* node, int socket) const {
    auto it = m_sockets.find(socket);
    return it != m_sockets.end() && it->second.node == node ? &it->second : nullptr;
}

// Ids only grow, so an id is never reused within one Network; an event naming a destroyed socket
// simply finds nothing.
int Network::NewSocket(Node* node, SocketKind kind) {
    const int id = m_next_socket++;
    SimSocket& socket = m_sockets[id];
    socket.id = id;
    socket.node = node;
    socket.kind = kind;
    socket.ipv4 = node->IPv4();
    socket.connect_timeout_s = kDefaultConnectSeconds;
    m_node_sockets[node->Id()].insert(id);
    return id;
}

uint16_t Network::EphemeralPort(uint32_t ipv4, bool datagram) {
    // Each address and kind has its own counter, which starts at 40000 and wraps from 65535 back
    // to 40000, skipping bound ports. With the counter at 65535 and that port free, 65535 is
    // returned and the next search starts at 40000.
    uint16_t& next = m_next_port.try_emplace({ipv4, datagram}, 40000).first->second;
    for (;;) {
        const uint16_t port = next;
        next = next == 65535 ? 40000 : static_cast<uint16_t>(next + 1);
        if (!m_bound.count({ipv4, port, datagram})) return port;
    }
}

bool Network::Bind(SimSocket& socket, uint16_t port, bool datagram) {
    if (port == 0) port = EphemeralPort(socket.ipv4, datagram);
    // TCP and UDP bindings are separate keys, so both kinds may hold the same port number at once.
    if (!m_bound.try_emplace({socket.ipv4, port, datagram}, socket.id).second) return false;
    socket.port = port;
    socket.bound = true;
    return true;
}

void Network::Unbind(SimSocket& socket) {
    if (!socket.bound) return;
    const BoundKey key{socket.ipv4, socket.port, socket.kind == SocketKind::kDatagram};
    auto it = m_bound.find(key);
    // Removes the binding only if this socket owns it, so a later socket bound to the same port
    // keeps its entry.
    if (it != m_bound.end() && it->second == socket.id) m_bound.erase(it);
    socket.bound = false;
}

int Network::CreateBound(Node* node, int kind, int port) {
    if (port < 0 || port > 0xFFFF) return -1;
    SocketKind socket_kind;
    switch (kind) {
        case kNetKindTcp:
            socket_kind = SocketKind::kFramedListener;
            break;
        case kNetKindStream:
            socket_kind = SocketKind::kStreamListener;
            break;
        case kNetKindUdp:
            socket_kind = SocketKind::kDatagram;
            break;
        default:
            return -1;
    }
    const int id = NewSocket(node, socket_kind);
    // A taken port undoes the new socket completely and reports kNetPortInUse; a bad port or kind
    // returns -1 before any socket is made.
    if (!Bind(m_sockets[id], static_cast<uint16_t>(port), socket_kind == SocketKind::kDatagram)) {
        m_sockets.erase(id);
        m_node_sockets[node->Id()].erase(id);
        return kNetPortInUse;
    }
    return id;
}

int Network::CreateConnection(Node* node, int kind) {
    return kind == kNetKindTcp ? NewSocket(node, SocketKind::kFramed) : -1;
}

int Network::CreateStreamClient(Node* node) {
    return NewSocket(node, SocketKind::kStreamClient);
}

bool Network::SetHandler(Node* node, int socket, void* handler) {
    SimSocket* s = Find(node, socket);
    if (!s) return false;
    s->handler = handler;
    return true;
}

// Events posted later for these sockets find no handler, so PostEvent releases them instead of
// dispatching them.
void Network::ForgetHandler(Node* node, const void* handler) {
    auto it = m_node_sockets.find(node->Id());
    if (it == m_node_sockets.end()) return;
    for (int id : it->second)
        if (SimSocket* s = FindAny(id); s && s->handler == handler) s->handler = nullptr;
}

bool Network::PeerAddress(Node* node, int socket, NetSockAddr* out) const {
    const SimSocket* s = Find(node, socket);
    // The output is zeroed first, so a failed lookup leaves an all-zero address.
    std::memset(out, 0, sizeof(*out));
    if (!s || !s->has_peer) return false;
    *out = s->peer;
    return true;
}

bool Network::LocalAddress(Node* node, int socket, NetSockAddr* out) const {
    const SimSocket* s = Find(node, socket);
    std::memset(out, 0, sizeof(*out));
    if (!s) return false;
    *out = ToSocketAddress(s->ipv4, s->port);
    return true;
}

int Network::ConnectionCount(Node* node) const {
    auto it = m_node_sockets.find(node->Id());
    if (it == m_node_sockets.end()) return 0;
    int count = 0;
    for (int id : it->second) {
        const SimSocket* s = Find(node, id);
        // Counts framed connection sockets, both client and accepted, until they are closed;
        // listeners and stream sockets are never counted.
        if (s && s->kind == SocketKind::kFramed && !s->closed) ++count;
    }
    return count;
}

int Network::PendingSends(Node* node, int socket) const {
    if (!Find(node, socket)) return 0;
    auto uplink = m_uplinks.find(node->Id());
    // The count is whatever the node's uplink still holds for this socket; loopback sends never
    // enter the uplink.
    return uplink == m_uplinks.end() ? 0 : uplink->second->Pending(socket);
}

bool Network::SetConnectTimeout(Node* node, int socket, int seconds) {
    SimSocket* s = Find(node, socket);
    if (!s) return false;
    s->connect_timeout_s = seconds;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Connecting

bool Network::Connect(Node* node, int socket, const NetSockAddr& to) {
    SimSocket* s = Find(node, socket);
    if (!s || s->closed || s->state != SimSocket::kIdle) return false;
    if (s->kind != SocketKind::kFramed && s->kind != SocketKind::kStreamClient) return false;
    // An unbound client gets an ephemeral TCP port so that the server sees a full peer address.
    if (!s->bound && !Bind(*s, 0, false)) return false;
    s->state = SimSocket::kConnecting;
    s->peer = to;
    s->has_peer = true;
    const int client = s->id;
    // Returning true means only that the attempt is under way. The result arrives later as
    // MSG_NET_CONNECTED or MSG_NET_CONNECT_FAILED, from whichever comes first: the answer, a
    // refusal or the timer.
    m_events.After(OneWayDelay(node, SocketAddressIPv4(to)), [this, client, to] { SynArrives(client, to); });
    s->connect_timer = m_events.After(Seconds(s->connect_timeout_s), [this, client] { ConnectTimesOut(client); });
    return true;
}

void Network::SynArrives(int client, NetSockAddr to) {
    SimSocket* c = FindAny(client);
    if (!c || c->state != SimSocket::kConnecting) return;
    const uint32_t ipv4 = SocketAddressIPv4(to);
    // Only a TCP binding is looked up. The listener must be open, on a live node, and of the
    // matching kind: a framed client needs a framed listener, and a stream client needs a stream
    // listener.
    auto bound = m_bound.find({ipv4, SocketAddressPort(to), false});
    SimSocket* listener = bound == m_bound.end() ? nullptr : FindAny(bound->second);
    const bool accepts = listener && !listener->closed && listener->node->Alive() &&
                         ((listener->kind == SocketKind::kFramedListener && c->kind == SocketKind::kFramed) ||
                          (listener->kind == SocketKind::kStreamListener && c->kind == SocketKind::kStreamClient));
    if (!accepts) {
        // A host that is up refuses at once; an address nobody has stays silent.
        if (Node* host = HostNode(ipv4))
            m_events.After(OneWayDelay(host, c->ipv4), [this, client] { RefusalArrives(client); });
        return;
    }
    Node* server = listener->node;
    // The accepted socket takes the listener's address and port but is not bound itself, so it
    // never disturbs the listener's binding.
    const int accepted =
        NewSocket(server, listener->kind == SocketKind::kFramedListener ? SocketKind::kFramed : SocketKind::kStream);
    SimSocket& a = m_sockets[accepted];
    a.ipv4 = listener->ipv4;
    a.port = listener->port;
    a.peer = ToSocketAddress(c->ipv4, c->port);
    a.has_peer = true;
    a.state = SimSocket::kConnected;
    a.far = client;
    // The connect's answer travels ahead of anything the server then sends on the connection.
    const SimTime answered = m_events.Now() + OneWayDelay(server, c->ipv4);
    m_last_arrival[accepted] = answered;
    m_events.Schedule(answered, [this, client, accepted] { SynAckArrives(client, accepted); });
    // The listener hears of the connection at once, before the client does; p1 carries the
    // accepted socket's id.
    PostEvent(*listener, MSG_NET_ACCEPT, static_cast<uint32_t>(accepted));
}

void Network::SynAckArrives(int client, int accepted) {
    SimSocket* c = FindAny(client);
    if (!c || c->closed || c->state != SimSocket::kConnecting) {
        // The client gave up meanwhile: the server's side of the connection is reset.
        if (SimSocket* a = FindAny(accepted)) {
            Transmission reset;
            reset.kind = Transmission::kEnd;
            reset.from_socket = client;
            reset.to_socket = accepted;
            reset.end_code = kReset;
            // The reset leaves from the server's node and is scheduled directly rather than
            // through the uplink.
            m_events.After(OneWayDelay(a->node, SocketAddressIPv4(a->peer)),
                           [this, reset]() mutable { Arrive(std::move(reset)); });
        }
        return;
    }
    m_events.Cancel(c->connect_timer);
    c->state = SimSocket::kConnected;
    c->far = accepted;
    PostEvent(*c, MSG_NET_CONNECTED);
}

void Network::RefusalArrives(int client) {
    SimSocket* c = FindAny(client);
    if (!c || c->state != SimSocket::kConnecting) return;
    m_events.Cancel(c->connect_timer);
    c->state = SimSocket::kEnded;
    PostEvent(*c, MSG_NET_CONNECT_FAILED, kRefused);
}

// Nothing is sent to the server here; if the answer still comes, SynAckArrives finds the client
// ended and resets the server's side.
void Network::ConnectTimesOut(int client) {
    SimSocket* c = FindAny(client);
    if (!c || c->state != SimSocket::kConnecting) return;
    c->state = SimSocket::kEnded;
    PostEvent(*c, MSG_NET_CONNECT_FAILED, kTimedOut);
}

// ---------------------------------------------------------------------------------------------
// Closing

void Network::SendEnd(SimSocket& socket, uint32_t code, bool after_queued) {
    // With after_queued set, the end waits in the uplink behind the data already sent; otherwise
    // it goes straight to Propagate, ahead of anything still queued.
    socket.sent_end = true;
    Transmission end;
    end.kind = Transmission::kEnd;
    end.from_socket = socket.id;
    end.to_socket = socket.far;
    end.end_code = code;
    if (after_queued) {
        Transmit(socket.node, std::move(end), SocketAddressIPv4(socket.peer));
    } else {
        Propagate(socket.node, std::move(end));
    }
}

bool Network::Close(Node* node, int socket) {
    SimSocket* s = Find(node, socket);
    if (!s) return false;
    // Closing twice is harmless, and the socket stays in m_sockets until Destroy.
    if (s->closed) return true;
    s->closed = true;
    m_dispatch.TakeSocketEvents(node, socket);
    Unbind(*s);
    if (s->IsConnection()) {
        if (s->state == SimSocket::kConnecting) {
            m_events.Cancel(s->connect_timer);
            s->state = SimSocket::kEnded;
        } else if (s->state == SimSocket::kConnected && !s->sent_end) {
            SendEnd(*s, 0, true);  // after the queued sends: the close is graceful
        }
    }
    // Data that has arrived but has not yet been delivered is discarded with the close.
    s->inbox.clear();
    s->datagrams.clear();
    return true;
}

bool Network::Destroy(Node* node, int socket) {
    if (!Close(node, socket)) return false;
    m_sockets.erase(socket);
    m_node_sockets[node->Id()].erase(socket);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Sending

bool Network::Send(Node* node, int socket, const void* data, uint32_t length) {
    SimSocket* s = Find(node, socket);
    return s && s->kind == SocketKind::kFramed && Queue(node, *s, Transmission::kFrame, data, length);
}

bool Network::StreamSend(Node* node, int socket, const void* data, uint32_t length) {
    SimSocket* s = Find(node, socket);
    return s && s->IsRawStream() && Queue(node, *s, Transmission::kStreamBytes, data, length);
}

bool Network::Queue(Node* node, SimSocket& s, Transmission::Kind kind, const void* data, uint32_t length) {
    if (s.closed || s.state != SimSocket::kConnected || s.sent_end) return false;
    Transmission t;
    t.kind = kind;
    t.from_socket = s.id;
    t.to_socket = s.far;
    t.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    // Bytes count as sent when they are queued, even if they are later lost or never arrive.
    CountSent(node, s, t.bytes.data(), length);
    Transmit(node, std::move(t), SocketAddressIPv4(s.peer));
    return true;
}

bool Network::SendTo(Node* node, int socket, const void* data, uint32_t length, const NetSockAddr& to) {
    SimSocket* s = Find(node, socket);
    // Datagrams need a bound socket, because the sender address they carry is the socket's own.
    if (!s || s->kind != SocketKind::kDatagram || s->closed || !s->bound) return false;
    Transmission t;
    t.kind = Transmission::kDatagram;
    t.from_socket = socket;
    t.from = ToSocketAddress(s->ipv4, s->port);
    t.to = to;
    t.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    CountSent(node, *s, t.bytes.data(), length);
    Transmit(node, std::move(t), SocketAddressIPv4(to));
    return true;
}

void Network::Transmit(Node* node, Transmission transmission, uint32_t to_ipv4) {
    // Traffic to the node's own address skips the uplink, so it is neither paced nor delayed.
    if (to_ipv4 == node->IPv4()) {
        Propagate(node, std::move(transmission));
        return;
    }
    auto uplink = m_uplinks.find(node->Id());
    // A node whose uplink is gone sends nothing, and the transmission is dropped without a trace.
    if (uplink == m_uplinks.end()) return;
    const int socket = transmission.from_socket;
    uplink->second->Enqueue(socket, std::move(transmission));
}

// Uses only the sender's link. The jitter term is a draw from Below(2·span+1) less span, added to
// the set delay, and a negative total is clamped to zero.
SimTime Network::OneWayDelay(const Node* from, uint32_t to_ipv4) {
    if (to_ipv4 == from->IPv4()) return 0;
    const LinkEmulation& link = from->Link();
    int64_t delay = static_cast<int64_t>(Ms(link.delay_ms));
    if (link.jitter_ms) {
        const int64_t span = static_cast<int64_t>(Ms(link.jitter_ms));
        delay += static_cast<int64_t>(m_random.Below(static_cast<uint64_t>(2 * span + 1))) - span;
    }
    return delay > 0 ? static_cast<SimTime>(delay) : 0;
}

SimTime Network::RetransmitDelay(Node* from, uint32_t to_ipv4, uint64_t bytes) {
    const LinkEmulation& link = from->Link();
    if (link.loss_percent <= 0 || to_ipv4 == from->IPv4()) return 0;
    // Each lost segment is sent again after a retransmission time-out: a round trip over the
    // floor, which the rest of the connection's data waits behind.
    const SimTime timeout = Ms(kMinRetransmitMs) + 2 * Ms(link.delay_ms);
    // Zero bytes still make one segment. Each segment is lost on its own chance, and every loss
    // adds a whole timeout: with a 40 ms one-way delay the timeout is kMinRetransmitMs plus 80 ms,
    // and two lost segments double the total.
    const uint64_t segments = bytes ? (bytes + kSegmentBytes - 1) / kSegmentBytes : 1;
    SimTime delay = 0;
    for (uint64_t i = 0; i < segments; ++i) {
        if (!m_random.Chance(link.loss_percent)) continue;
        delay += timeout;
        ++from->Traffic().segments_retransmitted;
    }
    return delay;
}

void Network::Propagate(Node* node, Transmission&& transmission) {
    const SimTime now = m_events.Now();
    if (transmission.kind == Transmission::kDatagram) {
        const uint32_t to_ipv4 = SocketAddressIPv4(transmission.to);
        const bool loopback = to_ipv4 == node->IPv4();
        // Lost datagrams are counted on the sender and never sent again; each datagram that is
        // kept gets its own delay, so jitter can reorder datagrams.
        if (!loopback && node->Link().loss_percent > 0 && m_random.Chance(node->Link().loss_percent)) {
            ++node->Traffic().datagrams_lost;
            return;
        }
        m_events.Schedule(now + OneWayDelay(node, to_ipv4),
                          [this, t = std::move(transmission)]() mutable { DatagramArrives(std::move(t)); });
        return;
    }
    const SimSocket* to = FindAny(transmission.to_socket);
    if (!to) return;  // the far end is gone; nothing answers
    SimTime at = now + OneWayDelay(node, to->ipv4) + RetransmitDelay(node, to->ipv4, transmission.WireBytes());
    SimTime& last = m_last_arrival[transmission.from_socket];
    // Connection data never overtakes earlier data from the same sending socket: if one frame is
    // due at 100 ms and the next draws 90 ms, the next also arrives at 100 ms.
    if (at < last) at = last;
    last = at;
    // An end is the last transmission of its socket, so the ordering entry is removed with it.
    if (transmission.kind == Transmission::kEnd) m_last_arrival.erase(transmission.from_socket);
    m_events.Schedule(at, [this, t = std::move(transmission)]() mutable { Arrive(std::move(t)); });
}

// Framed sockets split piece bytes from control bytes, raw stream bytes count as stream, and
// datagrams count as control.
void Network::CountSent(Node* node, const SimSocket& socket, const uint8_t* data, uint32_t length) {
    TrafficCounters& traffic = node->Traffic();
    if (socket.kind == SocketKind::kFramed)
        (IsPieceFrame(data, length) ? traffic.piece_sent : traffic.control_sent) += length;
    else if (socket.IsRawStream()) traffic.stream_sent += length;
    else traffic.control_sent += length;
}

void Network::CountReceived(Node* node, const SimSocket& socket, const Transmission& t) {
    TrafficCounters& traffic = node->Traffic();
    const uint32_t length = static_cast<uint32_t>(t.bytes.size());
    if (t.kind == Transmission::kFrame)
        (IsPieceFrame(t.bytes.data(), length) ? traffic.piece_received : traffic.control_received) += length;
    else if (socket.IsRawStream()) traffic.stream_received += length;
    else traffic.control_received += length;
}

// ---------------------------------------------------------------------------------------------
// Arriving and receiving

void Network::Arrive(Transmission&& transmission) {
    SimSocket* s = FindAny(transmission.to_socket);
    // Transmissions to a closed socket, to one whose end has already been delivered, or to a dead
    // node are dropped without being counted.
    if (!s || s->closed || s->end_delivered || !s->node->Alive()) return;
    CountReceived(s->node, *s, transmission);
    s->inbox.push_back(std::move(transmission));
    Pump(*s);
}

void Network::DatagramArrives(Transmission&& transmission) {
    // The receiving socket is looked up on arrival by the destination address; when the queue
    // already holds kDatagramQueue datagrams, the new one is dropped without being counted.
    auto bound = m_bound.find({SocketAddressIPv4(transmission.to), SocketAddressPort(transmission.to), true});
    SimSocket* s = bound == m_bound.end() ? nullptr : FindAny(bound->second);
    if (!s || s->closed || !s->node->Alive() || s->datagrams.size() >= kDatagramQueue) return;
    CountReceived(s->node, *s, transmission);
    s->datagrams.push_back(std::move(transmission));
    Pump(*s);
}

bool Network::StartReceive(Node* node, int socket) {
    SimSocket* s = Find(node, socket);
    if (!s || s->kind != SocketKind::kFramed || s->closed || s->end_delivered) return false;
    // Arms add up: each one lets exactly one frame or end message through.
    ++s->arms;
    Pump(*s);
    return true;
}

bool Network::StreamStartReceive(Node* node, int socket) {
    SimSocket* s = Find(node, socket);
    if (!s || !s->IsRawStream() || s->closed || s->end_delivered) return false;
    // Stream reading stays on once started; the pace is set instead by how many delivered buffers
    // are still unfreed.
    s->reading = true;
    Pump(*s);
    return true;
}

bool Network::PostReceiveFrom(Node* node, int socket, uint32_t max_length) {
    SimSocket* s = Find(node, socket);
    if (!s || s->kind != SocketKind::kDatagram || s->closed) return false;
    // Each arm carries its own size limit and is used up by one datagram.
    s->receive_arms.push_back(max_length);
    Pump(*s);
    return true;
}

bool Network::FreeBuffer(void* buffer) {
    // A null buffer is accepted; a buffer that FreeNetBuffer does not recognise returns false and
    // changes nothing here.
    if (!buffer) return true;
    NetBufferInfo info;
    if (!FreeNetBuffer(buffer, &info)) return false;
    if (info.stream_socket) {
        if (SimSocket* s = FindAny(info.stream_socket)) {
            // Returning a stream buffer frees a slot under kStreamUnfreedLimit, so delivery may
            // resume.
            if (s->unfreed > 0) --s->unfreed;
            PumpLater(info.stream_socket);
        }
    }
    return true;
}

void Network::PumpLater(int socket) {
    // The pump runs as its own zero-delay event after the current one, rather than inside the
    // caller that freed the buffer.
    m_events.After(0, [this, socket] {
        if (SimSocket* s = FindAny(socket)) Pump(*s);
    });
}

void Network::Pump(SimSocket& socket) {
    // Listeners have nothing to pump, and closed sockets and dead nodes deliver nothing.
    if (socket.closed || !socket.node->Alive()) return;
    if (socket.kind == SocketKind::kFramed) PumpFramed(socket);
    else if (socket.IsRawStream()) PumpStream(socket);
    else if (socket.kind == SocketKind::kDatagram) PumpDatagrams(socket);
}

void Network::PumpFramed(SimSocket& s) {
    // The handler owns each buffer posted here and returns it through FreeBuffer; an end uses up
    // an arm and stops all later delivery on the socket.
    while (s.arms > 0 && !s.inbox.empty() && !s.end_delivered) {
        Transmission t = std::move(s.inbox.front());
        s.inbox.pop_front();
        --s.arms;
        if (t.kind == Transmission::kEnd) {
            s.end_delivered = true;
            PostEvent(s, MSG_NET_CLOSED, t.end_code);
            return;
        }
        const uint32_t length = static_cast<uint32_t>(t.bytes.size());
        uint8_t* buffer = NewNetBuffer(s.node, length, false);
        if (length) std::memcpy(buffer, t.bytes.data(), length);
        PostEvent(s, MSG_NET_DATA, ToWord(buffer), length);
    }
}

void Network::PumpStream(SimSocket& s) {
    // A transmission is cut into chunks of at most kStreamChunk, tracked by front_offset, so send
    // boundaries are not kept: one of 2.5 chunks arrives as two full chunks and a half. A
    // zero-length transmission posts one empty chunk.
    while (s.reading && s.unfreed < kStreamUnfreedLimit && !s.inbox.empty() && !s.end_delivered) {
        Transmission& front = s.inbox.front();
        if (front.kind == Transmission::kEnd) {
            const uint32_t code = front.end_code;
            s.inbox.pop_front();
            s.end_delivered = true;
            PostEvent(s, MSG_STREAM_CLOSED, code);
            return;
        }
        const uint32_t chunk =
            std::min<uint32_t>(kStreamChunk, static_cast<uint32_t>(front.bytes.size() - s.front_offset));
        // The socket id stored with the buffer lets FreeBuffer find this socket and lower its
        // unfreed count.
        uint8_t* buffer = NewNetBuffer(s.node, chunk, false, s.id);
        if (chunk) std::memcpy(buffer, front.bytes.data() + s.front_offset, chunk);
        s.front_offset += chunk;
        if (s.front_offset >= front.bytes.size()) {
            s.inbox.pop_front();
            s.front_offset = 0;
        }
        ++s.unfreed;
        PostEvent(s, MSG_STREAM_DATA, ToWord(buffer), chunk);
    }
}

void Network::PumpDatagrams(SimSocket& s) {
    while (!s.receive_arms.empty() && !s.datagrams.empty()) {
        Transmission t = std::move(s.datagrams.front());
        s.datagrams.pop_front();
        const uint32_t length = static_cast<uint32_t>(t.bytes.size());
        if (length > s.receive_arms.front()) continue;  // too long: dropped, the arm stays
        s.receive_arms.pop_front();
        uint8_t* buffer = NewNetBuffer(s.node, length, true);
        if (length) std::memcpy(buffer, t.bytes.data(), length);
        // The sender's address is kept alongside the buffer, and p3 points to it.
        NetSockAddr* sender = NetBufferAddress(buffer);
        *sender = t.from;
        PostEvent(s, MSG_NET_DATAGRAM, ToWord(buffer), length, ToWord(sender));
    }
}

void Network::PostEvent(SimSocket& socket, uint32_t id, uint32_t p1, uint32_t p2, uint32_t p3) {
    // The message carries the handler as its target word and the socket id as sender, and p4 is
    // always zero.
    const FrameworkMessage msg{ToWord(socket.handler), static_cast<uint32_t>(socket.id), id, p1, p2, p3, 0, 0};
    // Resolved now: a socket without a handler drops the event and what it carries.
    if (socket.closed || !socket.handler || !socket.node->Alive()) {
        Release(socket.node, msg);
        return;
    }
    m_dispatch.Post(socket.node, msg);
}

// Undoes what an undeliverable message carries: data buffers are freed, accepted sockets are
// destroyed, and a handover gets both. A datagram buffer is freed only when p4 is zero, which it
// always is for messages from PostEvent.
void Network::Release(Node* node, const FrameworkMessage& msg) {
    switch (msg.id) {
        case MSG_NET_DATA:
        case MSG_STREAM_DATA:
            FreeBuffer(FromWord<void>(msg.p1));
            break;
        case MSG_NET_DATAGRAM:
            if (msg.p4 == 0) FreeBuffer(FromWord<void>(msg.p1));
            break;
        case MSG_NET_ACCEPT:
            // The accepted socket belongs to the listener's node, so the node-checked Destroy can
            // find it.
            Destroy(node, static_cast<int>(msg.p1));
            break;
        case MSG_CONNECTION_HANDOVER:
            Destroy(node, static_cast<int>(msg.p1));
            FreeBuffer(FromWord<void>(msg.p2));
            break;
        default:
            break;
    }
}

}  // namespace sim
