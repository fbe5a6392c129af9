/*
 * One link to a link server, holding its own copy of a 16-byte entry. Packets go out either as UDP
 * datagrams on the session's socket or as one framework request each. The reply timer waits for an
 * answer; when it expires, the link goes down and the manager decides whether it rejoins. The
 * status timer starts when the link comes up and sends the periodic status.
 */
#include "links/peer_link.h"

#include "engine_tables.h"
#include "links/link_manager_base.h"
#include "packets/link_replies.h"
#include "packets/link_status_packet.h"
#include "packets/own_packet_fields.h"
#include "packets/packet_header.h"
#include "session/channel_session.h"

// A keep-alive of 30 s, if not below kShortestKeepAliveSeconds, gives 30000 ms, or 60000 for a
// request link; shorter values use the default. Even 65535 s times 1000, doubled, fits in 32 bits.
uint32_t StatusIntervalMs(uint16_t keep_alive_seconds, uint8_t link_kind) {
    uint32_t ms =
        keep_alive_seconds >= kShortestKeepAliveSeconds ? keep_alive_seconds * 1000u : kDefaultStatusIntervalMs;
    if (link_kind == kLinkRequest) ms *= 2;
    return ms;
}

CPeerLink::CPeerLink(CLinkManagerBase* owner, const uint8_t* entry) : m_owner(owner) {
    for (uint32_t i = 0; i < kLinkEntrySize; ++i) m_entry[i] = entry[i];
    m_status_timer.SetOwner(this);
    m_reply_timer.SetOwner(this);
}

CPeerLink::~CPeerLink() {
    m_status_timer.Stop();
    m_reply_timer.Stop();
}

CChannelSession* CPeerLink::Session() const {
    return m_owner->GetSession();
}

void CPeerLink::OnTimer(CCoreTimer* timer) {
    if (timer == &m_reply_timer) {
        Down();
        // Down reports the loss to the session before the manager is asked.
        if (m_owner->OnLinkTimeout(this)) SendJoin();
    } else if (timer == &m_status_timer) {
        SendStatus();
    }
}

bool CPeerLink::Send(const uint8_t* data, uint32_t length) {
    CChannelSession* session = Session();
    const LinkEntry entry = Entry();
    if (entry.kind == kLinkUdp) {
        const NetSockAddr to = ServerSocketAddress(entry);
        return NetSendTo(session->UdpSocket(), data, length, &to) != 0;
    }
    if (entry.kind == kLinkRequest) {
        CreateNetRequestFn create_request = session->CreateNetRequest();
        if (!create_request) return false;
        CMessageObject* requester = session;  // the reply comes back to the session's Receive
        return create_request(requester, entry.server_ipv4, entry.server_port, kRequestTimeoutMs, data, length) !=
               nullptr;
    }
    return false;
}

bool CPeerLink::SendWithReply(const PeerPacket& packet) {
    // Only one answer is awaited at a time: while the reply timer runs, nothing is sent.
    if (m_reply_timer.IsRunning()) return false;
    // A request link sends nothing here; only the reply timer is started.
    if (Kind() != kLinkRequest) Send(packet.bytes, packet.length);
    // The timer starts even if the send failed, so a lost send ends in a time-out.
    m_reply_timer.Start(kReplyTimeoutMs);
    return true;
}

bool CPeerLink::SendStatus() {
    const uint8_t* stats = Session()->StatsBlock();
    if (!stats) return false;
    PeerPacket packet;
    BuildLinkStatusPacket(packet, own_fields::ChannelGuid(stats), own_fields::PeerId(stats), own_fields::Status(stats),
                          own_fields::Pieces(stats));
    return SendWithReply(packet);
}

void CPeerLink::Stop() {
    m_status_timer.Stop();
    m_reply_timer.Stop();
    if (IsUp()) {
        SendLeave();
        Down();
    }
}

void CPeerLink::Up() {
    m_state = kUp;
    // The status timer is restarted so that its period counts from this reply, using the interval
    // the reply set.
    Session()->OnLinkState(m_entry, true);
    m_status_timer.Stop();
    m_status_timer.Start(m_status_interval);
}

void CPeerLink::Down() {
    m_status_timer.Stop();
    m_state = kDown;
    Session()->OnLinkState(m_entry, false);
}

void CPeerLink::OnJoinReply(const JoinReplyView& reply) {
    m_reply_timer.Stop();
    // Set before Up, which starts the status timer with this interval.
    m_status_interval = StatusIntervalMs(reply.KeepAliveSeconds(), Kind());
    CChannelSession* session = Session();
    session->SetPublicAddress(reply.SeenIPv4());
    const SourceRange source = reply.Source();
    session->SetSourceRange(source.low, source.high);
    Up();
    m_owner->OnLinkReplied(this);
}

void CPeerLink::OnStatusReply(const StatusReplyView& reply) {
    m_reply_timer.Stop();
    const SourceRange source = reply.Source();
    Session()->SetSourceRange(source.low, source.high);
    m_owner->OnLinkReplied(this);
}

void CPeerLink::CountPeerList() {
    ++m_peer_lists;
    // A peer list counts as an answer and clears the failure count.
    m_failures = 0;
}

bool CPeerLink::IsReplyFrom(uint32_t source_kind, const NetSockAddr& sender) const {
    return ::IsReplyFrom(Entry(), source_kind, sender);
}
