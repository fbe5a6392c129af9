/*
 * TCP connection core shared by framed and stream connections. transport_ moves from Idle through
 * Connecting to Open (an accepted socket starts at Open), then to Draining and Dead; Dead is
 * final. Sends are queued as byte items within kSendQueueLimit, and PumpWrites writes them one at
 * a time, delayed and rate-limited when a netem rule or the uplink bucket applies. Closing flushes
 * the queue for up to 10 s, half-closes, then waits up to 1 s for the peer's end before closing
 * the descriptor. One deadline timer serves the connect timeout, the flush limit and the linger,
 * and deadline_generation_ makes stale firings do nothing.
 */
#include "tcp_connection.h"

#include <algorithm>
#include <cstring>

#include "core_link.h"
#include "error_codes.h"
#include "message_ids.h"
#include "net_log.h"
#include "sock_addr.h"

namespace kuz {

namespace {

constexpr auto kFlushLimit = std::chrono::seconds(10);
// After our FIN the peer's remaining data is read and dropped for at most this long.
constexpr auto kLinger = std::chrono::seconds(1);

}  // namespace

TcpConnection::TcpConnection(int id, asio::io_context& io)
    : NetSocket(id, io), sock_(io), transport_(Transport::Idle), deadline_(io), shaper_(io) {}

TcpConnection::TcpConnection(int id, asio::io_context& io, asio::ip::tcp::socket&& accepted)
    : NetSocket(id, io), sock_(std::move(accepted)), transport_(Transport::Open), deadline_(io), shaper_(io) {}

void TcpConnection::StartAccepted() {
    std::error_code ec;
    asio::ip::tcp::endpoint peer = sock_.remote_endpoint(ec);
    // When the peer endpoint cannot be read, no netem rule is chosen and rule_ keeps its earlier
    // value.
    if (!ec) ChooseNetemRule(peer.address().to_v4().to_uint(), peer.port());
    OnOpened();
}

void TcpConnection::ChooseNetemRule(uint32_t addr, uint16_t port) {
    rule_ = NetemRuleFor(addr, port);
    rate_ = TokenBucket(rule_ ? rule_->rate_bps : 0);
}

int TcpConnection::Connect(const NetSockAddr& to, bool loopback_only, const std::string& source_address) {
    // Only an idle socket connecting to an AF_INET address starts; otherwise the call returns 0
    // and changes nothing.
    if (IsClosing() || transport_ != Transport::Idle || to.family != kAddressFamilyInet) return 0;
    uint32_t addr = HostOrderAddress(to);
    uint16_t port = HostOrderPort(to);
    // A refused address returns 0 before any descriptor is opened.
    if (RefusesAddress(loopback_only, addr, port)) return 0;
    std::error_code ec;
    sock_.open(asio::ip::tcp::v4(), ec);
    if (ec) return 0;
    sock_.set_option(asio::ip::tcp::no_delay(true), ec);
    transport_ = Transport::Connecting;
    ChooseNetemRule(addr, port);
    Trace(Id(), "connect %u.%u.%u.%u:%u", addr >> 24, (addr >> 16) & 255, (addr >> 8) & 255, addr & 255, port);

    if (!source_address.empty()) {
        asio::ip::address_v4 source = asio::ip::make_address_v4(source_address, ec);
        if (!ec) sock_.bind(asio::ip::tcp::endpoint(source, 0), ec);
        if (ec) {
            // The outcome is still an event, never a result of this call.
            uint32_t code = WsaCodeOf(ec);
            // The check matters because the socket may be closed before this runs; the failure
            // then arrives as MSG_NET_CONNECT_FAILED.
            asio::post(io_, Guarded([this, code] {
                           if (transport_ == Transport::Connecting) FinishConnect(code);
                       }));
            return 1;
        }
    }
    sock_.async_connect(asio::ip::tcp::endpoint(asio::ip::address_v4(addr), port),
                        Guarded([this](const std::error_code& e) { OnConnectDone(e); }));
    // The deadline is armed after the connect starts. When it fires, the socket closes, so the
    // connect completes as aborted.
    ArmDeadline(std::chrono::seconds(connect_timeout_s_), &TcpConnection::OnConnectTimeout);
    return 1;
}

void TcpConnection::OnConnectTimeout() {
    if (transport_ != Transport::Connecting) return;
    connect_timed_out_ = true;
    std::error_code ec;
    sock_.close(ec);  // the connect completes as aborted and is reported as a time-out
}

void TcpConnection::OnConnectDone(const std::error_code& ec) {
    if (transport_ != Transport::Connecting) return;
    // Raising the generation makes a timeout callback that is already queued do nothing.
    ++deadline_generation_;
    std::error_code ignored;
    deadline_.cancel();
    uint32_t code = 0;
    // An abort caused by the timeout is reported as kWsaTimedOut, not as the abort code.
    if (ec) code = connect_timed_out_ ? kWsaTimedOut : WsaCodeOf(ec);
    // With a delaying rule the outcome, success or failure, is held back by one netem delay.
    if (rule_ && rule_->Delays()) {
        shaper_.expires_after(NetemDelay(*rule_));
        shaper_.async_wait(Guarded([this, code](const std::error_code&) {
            if (transport_ == Transport::Connecting) FinishConnect(code);
        }));
        return;
    }
    FinishConnect(code);
}

void TcpConnection::FinishConnect(uint32_t failure_code) {
    if (failure_code != 0) {
        connect_failed_ = true;
        CloseDescriptor();
        Trace(Id(), "connect failed %u", failure_code);
        Post(MSG_NET_CONNECT_FAILED, failure_code);
        return;
    }
    transport_ = Transport::Open;
    Post(MSG_NET_CONNECTED);
    OnOpened();
    // PumpWrites runs after OnOpened, so anything queued by then starts writing.
    PumpWrites();
}

int TcpConnection::QueueSend(const uint8_t* prefix, uint32_t prefix_length, const void* data, uint32_t length) {
    if (IsClosing() || transport_ != Transport::Open) return 0;
    // A null pointer is refused only when there are bytes to copy; a zero-length send queues just
    // the prefix.
    if (length > 0 && !data) return 0;
    size_t total = size_t{prefix_length} + length;
    // A message that would pass the limit is refused whole, never queued in part.
    if (out_bytes_ + total > kSendQueueLimit) return 0;
    OutItem item;
    item.bytes.resize(total);
    if (prefix_length) std::memcpy(item.bytes.data(), prefix, prefix_length);
    if (length) std::memcpy(item.bytes.data() + prefix_length, data, length);
    if (rule_ && rule_->Delays()) {
        // Jitter never reorders the messages of one socket.
        item.due = std::max(NetClock::now() + NetemDelay(*rule_), last_due_);
        last_due_ = item.due;
    }
    out_.push_back(std::move(item));
    out_bytes_ += total;
    PumpWrites();
    return 1;
}

void TcpConnection::PumpWrites() {
    if (writing_ || out_.empty()) return;
    if (transport_ != Transport::Open && transport_ != Transport::Draining) return;
    OutItem& item = out_.front();
    // The chunk is the unwritten rest of the front item.
    size_t chunk = item.bytes.size() - item.written;
    TokenBucket* uplink = NetemUplink();
    if (rule_ || uplink) {
        NetClock::time_point now = NetClock::now();
        // An item whose due time is still ahead waits on the shaper timer, which holds writing_
        // until it fires.
        if (item.due > now) return WaitThenPump(item.due);
        if (rate_.Limited() || uplink) {
            // Under a rate limit, writes go in pieces of at most kShaperBurst bytes, each charged
            // to this connection's bucket and to the uplink.
            chunk = std::min<size_t>(chunk, kShaperBurst);
            uint32_t n = static_cast<uint32_t>(chunk);
            NetClock::time_point ready = rate_.ReadyAt(n, now);
            // The write waits for whichever bucket is ready later.
            if (uplink) ready = std::max(ready, uplink->ReadyAt(n, now));
            if (ready > now) return WaitThenPump(ready);
            rate_.Take(n, now);
            if (uplink) uplink->Take(n, now);
        }
    }
    writing_ = true;
    asio::async_write(sock_, asio::buffer(item.bytes.data() + item.written, chunk),
                      Guarded([this](const std::error_code& ec, size_t n) {
                          writing_ = false;
                          OnWritten(ec, n);
                      }));
}

void TcpConnection::WaitThenPump(NetClock::time_point when) {
    writing_ = true;  // nothing else may start a write meanwhile
    shaper_.expires_at(when);
    shaper_.async_wait(Guarded([this](const std::error_code& ec) {
        writing_ = false;
        // A cancelled wait, as from CloseDescriptor, pumps nothing.
        if (!ec) PumpWrites();
    }));
}

void TcpConnection::OnWritten(const std::error_code& ec, size_t n) {
    // Once the descriptor is closed the queue has already been cleared, so the result is dropped.
    if (transport_ == Transport::Dead) return;
    if (ec) {
        Trace(Id(), "send failed %u", WsaCodeOf(ec));
        // The first failure code is kept in failure_code_, where the subclass can report it later.
        Abort(WsaCodeOf(ec));
        return;
    }
    OutItem& item = out_.front();
    item.written += n;
    // A shaped item is written in several pieces, so it leaves the queue only when all its bytes
    // are written.
    if (item.written >= item.bytes.size()) {
        out_bytes_ -= item.bytes.size();
        out_.pop_front();
    }
    // The last queued bytes written after Close lead straight to the half-close.
    if (out_.empty() && IsClosing() && transport_ == Transport::Open) {
        BeginShutdown();
        return;
    }
    PumpWrites();
}

void TcpConnection::OnClose() {
    switch (transport_) {
        case Transport::Idle:
            transport_ = Transport::Dead;
            return;
        case Transport::Connecting:
            // Closing while connecting aborts with code 0. The connect then completes after the
            // transport is Dead, so OnConnectDone returns without posting a failure.
            Abort(0);
            return;
        case Transport::Open:
            // If the queue has not drained within 10 s, the descriptor closes and the sends still
            // queued are dropped.
            ArmDeadline(kFlushLimit, &TcpConnection::CloseDescriptor);
            ReadWhileClosing();
            // When a write is under way, OnWritten starts the shutdown once the queue empties.
            if (!writing_ && out_.empty()) BeginShutdown();
            return;
        default:
            return;
    }
}

void TcpConnection::BeginShutdown() {
    transport_ = Transport::Draining;
    std::error_code ec;
    sock_.shutdown(asio::ip::tcp::socket::shutdown_send, ec);
    Trace(Id(), "flushed, shutdown");
    // If the peer has already ended its side, nothing is left to wait for; otherwise a later
    // PeerFinished can close sooner than the linger.
    if (peer_finished_) {
        CloseDescriptor();
        return;
    }
    // Re-arming replaces the flush deadline, because the new generation makes the old callback
    // stale.
    ArmDeadline(kLinger, &TcpConnection::CloseDescriptor);
}

void TcpConnection::PeerFinished() {
    peer_finished_ = true;
    if (transport_ == Transport::Draining) CloseDescriptor();
}

void TcpConnection::ArmDeadline(NetClock::duration after, void (TcpConnection::*action)()) {
    // Each arm raises the generation; a callback whose generation no longer matches does nothing,
    // even when it fired before the cancel could stop it.
    uint32_t generation = ++deadline_generation_;
    deadline_.expires_after(after);
    deadline_.async_wait(Guarded([this, generation, action](const std::error_code& ec) {
        if (!ec && generation == deadline_generation_) (this->*action)();
    }));
}

void TcpConnection::Abort(uint32_t code) {
    // Only the first failure code is kept.
    if (failure_code_ == 0) failure_code_ = code;
    CloseDescriptor();
}

void TcpConnection::CloseDescriptor() {
    // A second call is a no-op once the transport is Dead and the descriptor is closed.
    if (transport_ == Transport::Dead && !sock_.is_open()) return;
    transport_ = Transport::Dead;
    ++deadline_generation_;
    std::error_code ec;
    deadline_.cancel();
    shaper_.cancel();
    sock_.close(ec);
    // Dropping the queue here is why a pending write's completion, which now sees Dead, touches no
    // item.
    out_.clear();
    out_bytes_ = 0;
    Trace(Id(), "closed");
    // The subclass hook runs last; a stream connection uses it to report its end.
    OnDescriptorClosed();
}

void TcpConnection::CloseNow() {
    Close();
    // Close stops events and may start the flush; CloseDescriptor then ends everything at once.
    CloseDescriptor();
}

int TcpConnection::LocalAddress(NetSockAddr* out) {
    return WriteLocalAddress(sock_, out);
}

int TcpConnection::PeerAddress(NetSockAddr* out) {
    std::error_code ec;
    asio::ip::tcp::endpoint endpoint;
    if (sock_.is_open()) endpoint = sock_.remote_endpoint(ec);
    else ec = asio::error::not_connected;
    // A closed socket reports not_connected, which leaves the bytes zero and returns -1.
    return WriteEndpoint(endpoint, ec, out, sizeof(NetSockAddr));
}

}  // namespace kuz
