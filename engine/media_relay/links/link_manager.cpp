/*
 * Round robin over the base's links. m_current indexes the one link that joins. When AddFailure
 * does not absorb a time-out, the index moves on, wrapping to 0 and setting m_wrapped. Replies are
 * matched by source kind and server address before they reach a link.
 */
#include "links/link_manager.h"

#include "links/peer_link.h"
#include "links/server_link.h"
#include "packets/announce_packet.h"
#include "packets/link_replies.h"
#include "packets/own_packet_fields.h"
#include "peers/sender_address.h"
#include "session/channel_session.h"

CLinkManager::CLinkManager(CChannelSession* session) : CLinkManagerBase(session) {}

// The links go here, while this manager's operations still answer the links' calls.
CLinkManager::~CLinkManager() {
    DeleteLinks();
}

CPeerLink* CLinkManager::CreateLink(const uint8_t* entry) {
    return new CServerLink(this, entry);
}

void CLinkManager::SetLinks(uint32_t count, const uint8_t* entries) {
    // Reset before the links are replaced, so the index points at the first new entry when
    // StartCurrent joins it.
    m_current = 0;
    m_wrapped = 0;
    CLinkManagerBase::SetLinks(count, entries);
    StartCurrent();
    Broadcast();
}

void CLinkManager::StartCurrent() {
    CPeerLink* link = Current();
    if (!link) return;
    // Stopping first sends a leave if the link was up, and stops its timers before the join.
    link->Stop();
    link->SendJoin();
}

void CLinkManager::OnPeriodic() {
    if (CPeerLink* link = Current()) link->SendStatus();
}

void CLinkManager::OnLinkReplied(CPeerLink*) {
    if (CPeerLink* current = Current()) current->ClearFailures();
}

bool CLinkManager::OnLinkTimeout(CPeerLink* link) {
    // A 0 from AddFailure keeps this link current, and the caller rejoins it. Otherwise, with 3
    // links, a time-out at index 2 moves to 0 and sets m_wrapped; with a single link, that same
    // link is restarted.
    if (link->AddFailure() == 0) return true;
    if (++m_current >= LinkCount()) {
        m_current = 0;
        m_wrapped = 1;
    }
    StartCurrent();
    // False because StartCurrent has already sent the join.
    return false;
}

void CLinkManager::Broadcast() {
    if (LinkCount() == 0) return;
    const uint8_t* stats = GetSession()->StatsBlock();
    if (!stats) return;
    PeerPacket announce;
    BuildAnnouncePacket(announce, own_fields::ChannelGuid(stats), own_fields::PeerId(stats), own_fields::Status(stats),
                        own_fields::Pieces(stats));
    const bool current_is_request = Current()->Kind() == kLinkRequest;
    for (uint32_t i = 0; i < LinkCount(); ++i) {
        CPeerLink* link = LinkAt(i);
        // One announce is reused, with each link's own counts written in before its send.
        SetAnnounceCounts(announce, link->PeerListsReceived(), link->WantedRecords());
        // UDP links always get the announce; request links only once the round has wrapped or
        // while a request link is current.
        if (link->Kind() != kLinkRequest || m_wrapped || current_is_request)
            link->Send(announce.bytes, announce.length);
    }
}

void CLinkManager::OnType1Reply(uint32_t source_kind, const NetSockAddr* sender, const uint8_t* packet,
                                uint32_t length) {
    CPeerLink* current = Current();
    NetSockAddr from;
    if (!current || !CopySenderAddress(sender, &from) || !current->IsReplyFrom(source_kind, from)) return;
    JoinReplyView reply(packet, length);
    // Any flagged reply from the current server clears m_wrapped, even an invalid one; only a
    // valid reply brings the link up.
    if (reply.Flag() != kReplyFlag) return;
    if (reply.IsValid()) current->OnJoinReply(reply);
    m_wrapped = 0;
}

void CLinkManager::OnType2Reply(uint32_t source_kind, const NetSockAddr* sender, const uint8_t* packet,
                                uint32_t length) {
    PeerListReplyView reply(packet, length);
    if (reply.Flag() != kReplyFlag || !reply.IsValid()) return;
    // Unlike join replies, a peer list is taken from any known link, not only the current one.
    CPeerLink* link = FindLink(source_kind, sender);
    if (!link) return;
    link->CountPeerList();
    CChannelSession* session = GetSession();
    const SourceRange source = reply.Source();
    session->SetSourceRange(source.low, source.high);
    session->AddCandidateRecords(reply.RecordCount(), reply.RecordBytes(0));
}
