/*
 * Wraps an asio UDP socket for the engine. Open binds it and makes it non-blocking. PostReceive
 * queues one armed maximum length per wanted datagram, and ReceiveNext keeps at most one async
 * receive running into the shared rx_ buffer; each datagram is handed on through Post as
 * MSG_NET_DATAGRAM. SendTo sends directly unless a netem rule or the uplink shaper applies; then
 * Enqueue copies the datagram into a due-ordered queue that PumpDelayed drains under rate_ and the
 * uplink bucket, waiting on pump_timer_. OnClose cancels the timer, closes the socket and drops
 * queued arms and datagrams.
 */
#include "udp_socket.h"

#include <algorithm>
#include <cstring>

#include "core_link.h"
#include "error_codes.h"
#include "message_ids.h"
#include "net_buffer.h"
#include "net_log.h"
#include "sock_addr.h"

namespace kuz {

namespace {

// At least as large as any IPv4 UDP payload (65,507 bytes), so rx_ can always hold a whole
// datagram.
constexpr size_t kLargestDatagram = 65536;

}  // namespace

UdpSocket::UdpSocket(int id, asio::io_context& io)
    : NetSocket(id, io), sock_(io), rx_(kLargestDatagram), pump_timer_(io) {}

// Each step runs only if the one before succeeded. Returns 0 on success; on any failure the socket
// is closed so it is not left half open, and BindFailureResult(ec) is returned.
int UdpSocket::Open(const asio::ip::address_v4& address, uint16_t port) {
    std::error_code ec;
    sock_.open(asio::ip::udp::v4(), ec);
    if (!ec) sock_.bind(asio::ip::udp::endpoint(address, port), ec);
    if (!ec) sock_.non_blocking(true, ec);
    if (!ec) return 0;
    Trace(Id(), "udp bind on port %u failed %u", port, WsaCodeOf(ec));
    std::error_code ignored;
    sock_.close(ignored);
    return BindFailureResult(ec);
}

// Each call arms one datagram with its own maximum length, and arms are used in FIFO order.
// Returns 0 once closing has begun and 1 otherwise.
int UdpSocket::PostReceive(uint32_t max_length) {
    if (IsClosing()) return 0;
    arms_.push_back(max_length);
    ReceiveNext();
    return 1;
}

void UdpSocket::ReceiveNext() {
    // rx_ and from_ are shared by every receive, so receiving_ allows only one outstanding
    // async_receive_from. With no arm left, nothing is read until the next PostReceive.
    if (receiving_ || arms_.empty() || IsClosing()) return;
    receiving_ = true;
    // receiving_ is cleared before OnReceived runs, so the ReceiveNext calls inside it can start
    // the next receive.
    sock_.async_receive_from(asio::buffer(rx_), from_, Guarded([this](const std::error_code& ec, size_t n) {
                                 receiving_ = false;
                                 OnReceived(ec, n);
                             }));
}

void UdpSocket::OnReceived(const std::error_code& ec, size_t n) {
    // An aborted operation comes from close or cancel, so the loop is not re-armed.
    if (IsClosing() || ec == asio::error::operation_aborted) return;
    if (ec) {
        // An ICMP answer to an earlier send (reset or refused) says nothing about this socket.
        if (ec == asio::error::connection_reset || ec == asio::error::connection_refused ||
            ec == asio::error::message_size) {
            // These errors keep the front arm in place and simply wait for the next datagram.
            ReceiveNext();
            return;
        }
        // Any other error ends the receive loop: no ReceiveNext follows, and the queued arms stay
        // as they are.
        Trace(Id(), "receive failed %u", WsaCodeOf(ec));
        return;
    }
    // An oversize datagram is dropped, but the arm is not consumed. For example, with an arm of
    // 512 a 600-byte datagram is discarded, and the next datagram of 512 bytes or fewer is
    // delivered against that same arm.
    if (n > arms_.front()) {
        Trace(Id(), "datagram of %u bytes above %u dropped", static_cast<unsigned>(n), arms_.front());
    } else {
        DeliverDatagram(n);
    }
    ReceiveNext();
}

// The buffer holds the payload at offset 0 and the sender's NetSockAddr at offset max, whatever n
// is. With max 512 and n 100, the address sits at byte 512. The arm is popped before allocation,
// so a failed allocation still uses it up.
void UdpSocket::DeliverDatagram(size_t n) {
    uint32_t max = arms_.front();
    arms_.pop_front();
    uint8_t* buffer = AllocateBuffer(max + sizeof(NetSockAddr));
    if (!buffer) return;
    std::memcpy(buffer, rx_.data(), n);
    NetSockAddr sender{};
    // A sender that is not IPv4 is reported as an all-zero address.
    if (from_.address().is_v4()) sender = ToSockAddr(from_.address(), from_.port());
    std::memcpy(buffer + max, &sender, sizeof(sender));
    // p1 is the buffer, p2 the payload length, p3 the address and p4 is 0. The buffer is released
    // here only if Post fails; otherwise it travels with the message.
    if (!Post(MSG_NET_DATAGRAM, ToWord(buffer), static_cast<uint32_t>(n), ToWord(buffer + max), 0))
        ReleaseBuffer(buffer);
}

// Returns 1 when the datagram is sent, queued or dropped by a netem rule. Returns 0 for closing, a
// family other than IPv4, null data with a nonzero length, a refused address or a send error.
int UdpSocket::SendTo(const void* data, uint32_t length, const NetSockAddr& to, bool loopback_only) {
    if (IsClosing() || to.family != kAddressFamilyInet || (length > 0 && !data)) return 0;
    uint32_t addr = HostOrderAddress(to);
    uint16_t port = HostOrderPort(to);
    if (RefusesAddress(loopback_only, addr, port)) return 0;
    asio::ip::udp::endpoint endpoint(asio::ip::address_v4(addr), port);
    const NetemRule* rule = NetemRuleFor(addr, port);
    // A netem drop reports success, just as a datagram lost on a real network would.
    if (rule && NetemDrops(*rule)) return 1;
    // Any delay, rate limit or uplink bucket sends the datagram through the queue, even when the
    // delay is zero.
    if ((rule && (rule->Delays() || rule->rate_bps)) || NetemUplink()) {
        Enqueue(data, length, endpoint, rule);
        return 1;
    }
    std::error_code ec;
    // The socket is non-blocking, so a would-block error here is returned as 0, not waited out.
    sock_.send_to(asio::buffer(data, length), endpoint, 0, ec);
    return ec ? 0 : 1;
}

void UdpSocket::Enqueue(const void* data, uint32_t length, const asio::ip::udp::endpoint& to, const NetemRule* rule) {
    // A datagram that would push the queued total past kUdpShaperQueueLimit is discarded, although
    // SendTo still returns 1.
    if (delayed_bytes_ + length > kUdpShaperQueueLimit) return;  // beyond the budget: lost
    // rate_ is built from the first rate-limited rule and is not rebuilt for later rules while it
    // reports Limited().
    if (rule && rule->rate_bps && !rate_.Limited()) rate_ = TokenBucket(rule->rate_bps);
    Delayed d;
    // The caller's buffer is not kept, so the bytes are copied.
    d.bytes.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + length);
    d.to = to;
    d.due = NetClock::now() + (rule ? NetemDelay(*rule) : NetClock::duration::zero());
    // Datagrams may be reordered by jitter, as on a real network: keep the queue in due order.
    auto at = std::upper_bound(delayed_.begin(), delayed_.end(), d.due,
                               [](NetClock::time_point due, const Delayed& x) { return due < x.due; });
    // upper_bound puts a datagram after others with the same due time, so equal delays keep the
    // order they were sent in.
    delayed_.insert(at, std::move(d));
    delayed_bytes_ += length;
    // Pumping starts at once, so a datagram already due and within the rate goes out before
    // Enqueue returns.
    PumpDelayed();
}

// The front datagram blocks those behind it. It is sent when its due time and both buckets allow,
// otherwise one timer is armed for the latest of those times.
void UdpSocket::PumpDelayed() {
    // pump_waiting_ allows a single timer wait; an Enqueue made during it only adds to the queue,
    // and the timer handler recomputes from the front.
    if (pump_waiting_ || IsClosing()) return;
    while (!delayed_.empty()) {
        Delayed& d = delayed_.front();
        NetClock::time_point now = NetClock::now();
        // Readiness is checked for at most kShaperBurst bytes so a datagram larger than the burst
        // can still leave, yet the full size is taken below.
        uint32_t n = static_cast<uint32_t>(std::min<size_t>(d.bytes.size(), kShaperBurst));
        NetClock::time_point ready = std::max(d.due, rate_.ReadyAt(n, now));
        if (TokenBucket* uplink = NetemUplink()) ready = std::max(ready, uplink->ReadyAt(n, now));
        if (ready > now) {
            pump_waiting_ = true;
            pump_timer_.expires_at(ready);
            pump_timer_.async_wait(Guarded([this](const std::error_code& ec) {
                pump_waiting_ = false;
                // A cancelled wait, as from OnClose, does not pump.
                if (!ec) PumpDelayed();
            }));
            return;
        }
        rate_.Take(static_cast<uint32_t>(d.bytes.size()), now);
        if (TokenBucket* uplink = NetemUplink()) uplink->Take(static_cast<uint32_t>(d.bytes.size()), now);
        std::error_code ec;
        // Send errors are ignored; the datagram is removed from the queue and the budget either
        // way.
        sock_.send_to(asio::buffer(d.bytes), d.to, 0, ec);
        delayed_bytes_ -= d.bytes.size();
        delayed_.pop_front();
    }
}

int UdpSocket::LocalAddress(NetSockAddr* out) {
    return WriteLocalAddress(sock_, out);
}

// The timer is cancelled first so its handler sees an error and does not pump. Closing the socket
// aborts any pending receive, which OnReceived then ignores. delayed_bytes_ is reset to match the
// now empty queue.
void UdpSocket::OnClose() {
    std::error_code ec;
    pump_timer_.cancel();
    sock_.close(ec);
    arms_.clear();
    delayed_.clear();
    delayed_bytes_ = 0;
}

}  // namespace kuz
