// The relay session against the real engine core and network library: what it publishes in the
// statistics block, how it reads (and refuses to over-read) its creation block, host commands,
// the datagram receive path and the life of the named block.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine_tables.h"
#include "engine_tick.h"
#include "io/shared_memory.h"
#include "message_ids.h"
#include "packets/wire_bytes.h"
#include "peers/peer_address.h"
#include "peers/peer_address_pool.h"
#include "peers/peer_address_set.h"
#include "platform.h"
#include "serving/stream_server.h"
#include "session/relay_session.h"
#include "session_blocks.h"
#include "socket_address.h"
#include "test_binding.h"

using namespace session_test;

namespace {

// Reply framing: u16 1001, type, flag 0, the magic words, sequence, channel, then the range.
Bytes ReplyBytes(uint8_t type, const std::vector<uint8_t>& guid, uint32_t low, uint32_t high) {
    // Bytes 0-1 hold 1001 low byte first, 2 the type, 3 the flag, 4-7 the two magic words, 8-11
    // sequence 1, 12-27 the channel GUID; resize pads a short GUID and leaves room for the range
    // words at 28 and 32.
    Bytes b = {0xE9, 0x03, type, 0x00, 0x98, 0xAB, 0x01, 0x02, 1, 0, 0, 0};
    b.insert(b.end(), guid.begin(), guid.end());
    b.resize(36, 0);
    WriteU32(&b[28], low);
    WriteU32(&b[32], high);
    return b;
}

// A 54-byte type-1 reply carrying range 500..900, the IPv4 the server saw at 36 and a u16 of 30 at
// 40.
Bytes JoinReply(const std::vector<uint8_t>& guid, uint32_t seen_ipv4) {
    Bytes b = ReplyBytes(1, guid, 500, 900);
    b.resize(54, 0);
    WriteU32(&b[36], seen_ipv4);
    WriteU16(&b[40], 30);
    return b;
}

// A type-2 reply with range 600..700, one count byte at 36 (cut to 8 bits), then each address
// followed by eight zero bytes.
Bytes PeerListReply(const std::vector<uint8_t>& guid, const std::vector<Bytes>& addresses) {
    Bytes b = ReplyBytes(2, guid, 600, 700);
    b.push_back(static_cast<uint8_t>(addresses.size()));
    for (const Bytes& a : addresses) {
        b.insert(b.end(), a.begin(), a.end());
        b.resize(b.size() + 8, 0);
    }
    return b;
}

// Wraps a packet for the session; the tests use kind 0 when calling Receive directly and kind 1
// for blocks routed through OnMessage.
FrameworkMessage Datagram(const uint8_t* packet, uint32_t length, const NetSockAddr* from, uint32_t kind) {
    return {0, 0, MSG_NET_DATAGRAM, ToWord(packet), length, ToWord(from), kind, 0};
}

// Another process's view of the block: mapped by name, as the host program reads it.
struct BlockReader {
    CSharedMemory memory;
    const uint8_t* b = nullptr;
    // b is whatever Open returns, so a missing block leaves it null and callers assert on it.
    explicit BlockReader(const std::string& name) { b = static_cast<const uint8_t*>(memory.Open(name.c_str())); }
    uint16_t U16(uint32_t at) const { return ReadU16(b + at); }
    uint32_t U32(uint32_t at) const { return ReadU32(b + at); }
    // Reads up to the first zero byte, so the field must be terminated within the block.
    std::string Text(uint32_t at) const { return reinterpret_cast<const char*>(b + at); }
};

#if !defined(_WIN32)
std::vector<uint32_t> g_posted;
// Keeps four words per post in order and reports success to the caller.
bool RecordPost(uint32_t window, uint32_t message, uint32_t wparam, uint32_t lparam) {
    g_posted.insert(g_posted.end(), {window, message, wparam, lparam});
    return true;
}
#endif

uint32_t g_fixed_tick = 0;
uint32_t FixedTick() {
    return g_fixed_tick;
}

class RelaySessionTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(test_binding::BindCore());
        ASSERT_TRUE(test_binding::BindNet());
    }

    // OpenSession writes the address of the built sys info at offset 160 of each block instead.
    void SetUp() override { params.sys_info = nullptr; }

    // Opens a session on `block_bytes` (kept alive by the fixture); null when refused.
    std::unique_ptr<CRelaySession> OpenSession(Bytes block_bytes) {
        // Rebuilt for every open; the block holds a raw address into sys_bytes, so the fixture
        // must keep it alive as long as the session.
        sys_bytes = sys.Build();
        // Only blocks long enough to hold the word at 160..163 get the pointer.
        if (block_bytes.size() >= 164) WriteU32(&block_bytes[160], ToWord(sys_bytes.data()));
        // Each block lives in its own heap buffer, so its address stays fixed while the vector
        // grows, and it outlives the session made in the test body.
        blocks.push_back(std::make_unique<Bytes>(std::move(block_bytes)));
        auto session = std::make_unique<CRelaySession>(blocks.back()->data());
        if (!session->Open()) return nullptr;
        return session;
    }
    std::unique_ptr<CRelaySession> OpenSession() { return OpenSession(params.Build()); }

    SysInfo sys;
    Bytes sys_bytes;
    ParamBlock params;
    std::vector<std::unique_ptr<Bytes>> blocks;
};

TEST_F(RelaySessionTest, ConstructionPublishesChannelAndHostInTheNamedBlock) {
    // The text field at 222 runs to 286, where the second text begins, so 64 bytes hold 63
    // characters and a terminator.
    params.text1 = std::string(70, 'x');  // only 63 characters are taken
    auto session = OpenSession();
    ASSERT_TRUE(session);

    const std::string name = StatsName(params.guid);
    EXPECT_EQ(name.size(), 49u);
    EXPECT_EQ(session->StatsBlockName(), name);
    BlockReader block(name);
    ASSERT_NE(block.b, nullptr);
    EXPECT_GE(block.memory.Size(), kStatsSize);

    // The stats block holds 1001 at 132, the channel GUID at 136, the instance id at 628 and own
    // IPv4 and ports at 652, 656 and 658; 780 holds state 1 until a join reply arrives.
    EXPECT_EQ(block.U32(132), 1001u);
    EXPECT_EQ(0, std::memcmp(block.b + 136, params.guid.data(), 16));
    EXPECT_EQ(block.Text(222), std::string(63, 'x'));
    EXPECT_EQ(block.Text(286), "second text");
    EXPECT_EQ(0, std::memcmp(block.b + 628, sys.instance, 16));
    EXPECT_EQ(block.U32(652), kLoopback);
    EXPECT_EQ(block.U16(656), 3040);
    EXPECT_EQ(block.U16(658), 6171);
    EXPECT_EQ(block.U32(660), 0u) << "no link server has answered";
    EXPECT_EQ(block.U16(780), 1);
    EXPECT_EQ(session->TypeOneWord(), 0x11223344u);
    EXPECT_EQ(session->UdpSocket(), -1);

    ASSERT_TRUE(session->StreamServer());
    ASSERT_TRUE(session->StreamServer()->IsListening());
    // The stream server's listening port is published at 356, and the peer table sits 1096 bytes
    // into the stats block.
    EXPECT_NE(block.U16(356), 0);
    EXPECT_EQ(block.U16(356), session->StreamServer()->Port());
    EXPECT_EQ(session->PeerTable(), session->StatsBlock() + 1096);
}

TEST_F(RelaySessionTest, OwnPortsPreferTheAlternativesAndFreeSlotsAreCappedAt127) {
    struct Case {
        uint16_t alt_tcp, alt_udp, limit;
        uint16_t tcp, udp;
        uint8_t free_slots;
    };
    // A nonzero alternative replaces the default 3040 or 6171 for its own port only; the free slot
    // count at 668 is the transfer limit capped at 127, so 64 stays 64 while 128 and 300 become
    // 127.
    const Case cases[] = {
        {0, 0, 64, 3040, 6171, 64},
        {4000, 5000, 300, 4000, 5000, 127},
        {4000, 0, 127, 4000, 6171, 127},
        {0, 5000, 128, 3040, 5000, 127},
    };
    for (const Case& c : cases) {
        sys.alt_tcp = c.alt_tcp;
        sys.alt_udp = c.alt_udp;
        sys.transfer_limit = c.limit;
        params.guid = UniqueGuid();
        auto session = OpenSession();
        ASSERT_TRUE(session);
        const uint8_t* b = session->StatsBlock();
        EXPECT_EQ(ReadU16(b + 656), c.tcp) << c.alt_tcp;
        EXPECT_EQ(ReadU16(b + 658), c.udp) << c.alt_udp;
        EXPECT_EQ(b[668], c.free_slots) << c.limit;
    }
}

TEST_F(RelaySessionTest, LinkEntriesGetTheOwnValuesInPlace) {
    // Entries are 16 bytes from 812 with the server fields first and the own IPv4, TCP and UDP at
    // 8, 12 and 14; an IPv4 of 0 or 0xFFFFFFFF and zero ports take the session's own values, other
    // values stay.
    params.links = {{kLoopback, 7000, 0, 0xFFFFFFFF, 0, 0},
                    {kLoopback, 7001, 0, kOtherIPv4, 1234, 0},
                    {kLoopback, 7002, 1, 0, 0, 99}};
    auto session = OpenSession();
    ASSERT_TRUE(session);
    ASSERT_EQ(session->LinkCount(), 3u);
    const uint8_t* e = blocks.back()->data() + 812;
    // The session works on the entries inside the creation block itself, so the fill-in is visible
    // there.
    EXPECT_EQ(session->LinkEntries(), e);
    struct Expect {
        uint32_t ipv4;
        uint16_t tcp, udp;
    };
    const Expect expected[] = {{kLoopback, 3040, 6171}, {kOtherIPv4, 1234, 6171}, {kLoopback, 3040, 99}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(ReadU32(e + 16 * i + 8), expected[i].ipv4) << i;
        EXPECT_EQ(ReadU16(e + 16 * i + 12), expected[i].tcp) << i;
        EXPECT_EQ(ReadU16(e + 16 * i + 14), expected[i].udp) << i;
        EXPECT_EQ(ReadU16(e + 16 * i + 4), 7000 + i) << "the server fields stay";
    }
}

// Each block is handed over in a buffer of exactly its stated length, so any read or write
// past it is a heap overflow the sanitizer reports.
TEST_F(RelaySessionTest, HostileCountsAndShortBlocksAreClampedToTheBytesPresent) {
    struct Case {
        const char* what;
        uint32_t length;
        uint16_t link_count;
        uint32_t source_count;
        uint32_t links, sources;
        size_t text1_length;
    };
    // Links are 16 bytes from 812, so 900 bytes hold (900-812)/16 = 5 and 812 holds none, and a
    // count of 200 is cut to the 16 entry slots; sources are 8 bytes from 1072, so 1096 holds 3
    // and the full 1584 holds 64.
    const Case cases[] = {
        {"link count 200", 1584, 200, 0, 16, 0, 10},
        {"16 links, block ends after 5", 900, 16, 0, 5, 0, 10},
        {"link count field is the last thing", 812, 16, 0, 0, 0, 10},
        {"source count 1000", 1584, 2, 1000, 2, 64, 10},
        {"10 sources, 3 present", 1096, 2, 10, 2, 3, 10},
        {"text cut by the end of the block", 360, 0, 0, 0, 0, 6},
        {"the framework's minimum", 286, 5, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        params.guid = UniqueGuid();
        params.text1 = "first text";
        Bytes full = params.Build();
        // The stated length at offset 0 is made to match the bytes actually handed over.
        WriteU32(&full[0], c.length);
        WriteU16(&full[808], c.link_count);
        WriteU32(&full[1068], c.source_count);
        // Zeroed entries, so each link present gets the own TCP port 3040 that the check below
        // reads.
        for (uint32_t i = 0; i < 16; ++i) WriteLinkEntry(&full[812 + 16 * i], LinkEntry{});
        auto session = OpenSession(Bytes(full.begin(), full.begin() + c.length));
        ASSERT_TRUE(session) << c.what;
        EXPECT_EQ(session->LinkCount(), c.links) << c.what;
        EXPECT_EQ(session->SourcePeerCount(), c.sources) << c.what;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(session->StatsBlock() + 222)),
                  std::string("first text").substr(0, c.text1_length))
            << c.what;
        if (c.links) {
            // Reads the last entry the session kept, which must also be the last one it wrote.
            EXPECT_EQ(ReadU16(session->LinkEntries() + 16 * (c.links - 1) + 12), 3040) << c.what;
        }
    }
}

TEST_F(RelaySessionTest, SourceRangeOfTwoZerosIsIgnoredAndOthersAreStampedWithTheTick) {
    auto session = OpenSession();
    ASSERT_TRUE(session);
    const uint8_t* b = session->StatsBlock();
    // Starts four steps from the wrap: the ticks go 0xFFFFFFF0, 0x00000000, 0x10 and 0x20.
    g_fixed_tick = 0xFFFFFFF0;  // the stamps cross the wrap of the clock
    SetEngineTickSource(&FixedTick);
    struct Case {
        uint32_t low, high;
        uint32_t want_low, want_high, want_tick;
    };
    // (0,0) leaves the last range and its stamp 0xFFFFFFF0 in place, while a range with only one
    // zero half is still taken and stamped.
    const Case cases[] = {
        {7, 9, 7, 9, 0xFFFFFFF0},
        {0, 0, 7, 9, 0xFFFFFFF0},
        {0, 5, 0, 5, 0x00000010},
        {3, 0, 3, 0, 0x00000020},
    };
    for (const Case& c : cases) {
        session->SetSourceRange(c.low, c.high);
        EXPECT_EQ(ReadU32(b + 360), c.want_low);
        EXPECT_EQ(ReadU32(b + 364), c.want_high);
        EXPECT_EQ(ReadU32(b + 368), c.want_tick) << c.low << "," << c.high;
        g_fixed_tick += 0x10;
    }
    SetEngineTickSource(nullptr);

    session->SetPublicAddress(kOtherIPv4);
    EXPECT_EQ(ReadU32(b + 660), kOtherIPv4);
}

TEST_F(RelaySessionTest, HostPeerListIsReadOnlyWithinItsLength) {
    auto session = OpenSession();
    ASSERT_TRUE(session);
    const PeerAddressSet* hosts = session->HostPeerSet();
    ASSERT_TRUE(hosts);
    // The mutable and const overloads must return the same object.
    EXPECT_EQ(hosts, static_cast<const CRelaySession&>(*session).HostPeerSet()) << "both slots give one set";

    // Command block: channel GUID, u32 count at 16, addresses from 20 (own address first).
    auto command = [&](uint32_t count, uint32_t addresses, uint32_t length) {
        // The buffer is exactly length bytes from the core allocator; the GUID, count and
        // addresses are written only as far as they fit.
        auto* data = static_cast<uint8_t*>(CoreAlloc(length));
        std::memcpy(data, params.guid.data(), std::min<uint32_t>(length, 16));
        if (length >= 20) WriteU32(data + 16, count);
        // Stops at the first address that would pass the end: length 44 fits three, since a fourth
        // would end at 52.
        for (uint32_t i = 0; i < addresses && 20 + 8 * (i + 1) <= length; ++i) {
            const Bytes a = i == 0 ? PeerAddressBytes(kLoopback, 3040, 1) : PeerAddressBytes(kOtherIPv4, 100 + i, 1);
            std::memcpy(data + 20 + 8 * i, a.data(), 8);
        }
        // As with the other host commands, the session gives the block back, so the lambda does
        // not free it.
        FrameworkMessage msg{session->AsTarget(), 0, MSG_CMD_2010, ToWord(data), length, 0, 0, 0};
        EXPECT_EQ(session->OnMessage(&msg), 0);
    };
    struct Case {
        const char* what;
        uint32_t count, addresses, length;
        size_t hosts_after;
    };
    // The own address at 20 is never added: three present give 2, 80 listed give the first 64 less
    // the own one, 63; repeats add nothing, and the last list holds only the own address and one
    // already held.
    const Case cases[] = {
        {"16 bytes: no count at all", 0, 0, 16, 0},
        {"count 1000, three addresses present", 1000, 3, 20 + 3 * 8, 2},
        {"80 addresses: the first 64 taken, own one skipped", 80, 80, 20 + 80 * 8, 63},
        {"the same again: nothing new", 80, 80, 20 + 80 * 8, 63},
        {"second list counted past its end", 2, 2, 536, 63},
    };
    for (const Case& c : cases) {
        command(c.count, c.addresses, c.length);
        EXPECT_EQ(hosts->Size(), c.hosts_after) << c.what;
    }
    // A command with no data must be handled without reading anything.
    FrameworkMessage no_data{session->AsTarget(), 0, MSG_CMD_2010, 0, 0, 0, 0, 0};
    EXPECT_EQ(session->OnMessage(&no_data), 0);
    EXPECT_FALSE(hosts->Contains(ReadPeerAddress(PeerAddressBytes(kLoopback, 3040, 1).data())));

    // The other host commands only give their block back.
    for (uint32_t id : {MSG_CMD_2001, MSG_CMD_2002, MSG_CMD_2011, MSG_CMD_2012}) {
        FrameworkMessage msg{session->AsTarget(), 0, id, ToWord(CoreAlloc(16)), 16, 0, 0, 0};
        EXPECT_EQ(session->OnMessage(&msg), 0);
        FrameworkMessage empty{session->AsTarget(), 0, id, 0, 0, 0, 0, 0};
        EXPECT_EQ(session->OnMessage(&empty), 0);
    }
}

// Receive accepts any datagram of at least 28 bytes whose magic words at 4-7 match, whatever its
// type or flag; the OnMessage pass then feeds the same bytes as kind 1 blocks.
TEST_F(RelaySessionTest, ReceiveDropsShortOrUnmarkedDatagramsAndPassesEveryType) {
    params.links = {{kLoopback, 7000}};
    auto session = OpenSession();
    ASSERT_TRUE(session);
    const NetSockAddr server = TestSocketAddress(kLoopback, 7000);
    const Bytes marked = ReplyBytes(1, params.guid, 1, 2);

    struct Case {
        const char* what;
        Bytes packet;
        bool passed;
    };
    std::vector<Case> cases = {
        {"27 bytes", Bytes(marked.begin(), marked.begin() + 27), false},
        {"empty", Bytes(), false},
    };
    Bytes bad = Bytes(marked.begin(), marked.begin() + 28);
    // Byte 4 belongs to the first magic word and byte 7 to the second.
    bad[4] = 0x99;
    cases.push_back({"first magic word wrong", bad, false});
    bad = Bytes(marked.begin(), marked.begin() + 28);
    bad[7] = 0x03;
    cases.push_back({"second magic word wrong", bad, false});
    // Every type, cut to the 28 bytes that pass the session's own test and to lengths below the
    // join reply's and around the other minimums, as requests and as replies.
    for (uint8_t type : {0, 1, 2, 3, 4, 5, 65, 66, 67, 255}) {
        // 53 is one byte short of the 54-byte join reply, and for lengths past 36 the 0xFF fill
        // makes a type-2 packet claim 255 addresses it does not carry.
        for (uint32_t length : {28u, 36u, 43u, 44u, 53u}) {
            for (uint8_t flag : {0, 1}) {
                Bytes p = marked;
                p.resize(length, 0xFF);
                p[2] = type;
                p[3] = flag;
                cases.push_back({"marked packet", p, true});
            }
        }
    }
    for (const Case& c : cases) {
        Bytes exact = c.packet;  // exactly its length, so over-reads are reported
        FrameworkMessage msg = Datagram(exact.data(), static_cast<uint32_t>(exact.size()), &server, 0);
        EXPECT_EQ(session->Receive(msg), c.passed)
            << c.what << " type " << int(c.packet.size() > 2 ? c.packet[2] : 0) << " length " << c.packet.size();
    }
    // Request replies arrive in core blocks, which the session gives back.
    for (const Case& c : cases) {
        auto* data = static_cast<uint8_t*>(CoreAlloc(static_cast<uint32_t>(c.packet.size())));
        if (!c.packet.empty()) std::memcpy(data, c.packet.data(), c.packet.size());
        FrameworkMessage msg = Datagram(data, static_cast<uint32_t>(c.packet.size()), &server, 1);
        EXPECT_EQ(session->OnMessage(&msg), 0);
    }

    // None of the cut or unmarked packets may change the state or add candidates, even those of
    // types 1 and 2.
    EXPECT_EQ(ReadU16(session->StatsBlock() + 780), 1) << "no join reply arrived";
    EXPECT_EQ(session->Pool()->CandidateCount(), 0u) << "no peer list arrived";
}

TEST_F(RelaySessionTest, JoinReplyFromTheLinkServerBringsTheSessionUp) {
    params.links = {{kLoopback, 7000}};
    auto session = OpenSession();
    ASSERT_TRUE(session);
    const uint8_t* b = session->StatsBlock();

    Bytes reply = JoinReply(params.guid, kOtherIPv4);
    const NetSockAddr stranger = TestSocketAddress(kLoopback, 7001);
    // The reply is accepted as a datagram but, coming from port 7001 rather than the link's 7000,
    // it changes nothing.
    EXPECT_TRUE(session->Receive(Datagram(reply.data(), 54, &stranger, 0)));
    EXPECT_EQ(ReadU16(b + 780), 1) << "a reply from another port is not the link's";

    const NetSockAddr server = TestSocketAddress(kLoopback, 7000);
    // From the link server it moves the state to 2, publishes the seen IPv4 as the public address
    // and takes 500..900 as the source range.
    EXPECT_TRUE(session->Receive(Datagram(reply.data(), 54, &server, 0)));
    EXPECT_EQ(ReadU16(b + 780), 2);
    EXPECT_EQ(ReadU32(b + 660), kOtherIPv4);
    EXPECT_EQ(ReadU32(b + 360), 500u);
    EXPECT_EQ(ReadU32(b + 364), 900u);

    // Peer lists from the server become candidates in the pool; the pool publishes its counts
    // when peers are measured or expired.
    Bytes list = PeerListReply(params.guid,
                               {PeerAddressBytes(kOtherIPv4, 4000, 4001), PeerAddressBytes(kOtherIPv4, 4002, 4003)});
    // The list's two addresses become two candidates and its range low 600 replaces 500;
    // ExpirePeers then publishes the count 2 at 824.
    EXPECT_TRUE(session->Receive(Datagram(list.data(), static_cast<uint32_t>(list.size()), &server, 0)));
    EXPECT_EQ(session->Pool()->CandidateCount(), 2u);
    EXPECT_EQ(ReadU32(b + 360), 600u);
    session->ExpirePeers();
    EXPECT_EQ(ReadU16(b + 824), 2);
}

#if !defined(_WIN32)
// Natively the posts go to a recording hook instead of a window.
TEST_F(RelaySessionTest, NotifyPostsOnlyWhenAWindowIsSet) {
    platform::SetPostWindowMessageHook(&RecordPost);
    g_posted.clear();
    auto quiet = OpenSession();
    ASSERT_TRUE(quiet);
    // The window handle is the word at offset 28 of the sys info; while it is zero, Notify posts
    // nothing.
    quiet->Notify(3025, 1, 2);
    EXPECT_TRUE(g_posted.empty());

    // The window is written by another party at any time after construction.
    WriteU32(quiet->SysInfo() + 28, 0x1234);
    quiet->Notify(3027, kOtherIPv4, 77);
    EXPECT_EQ(g_posted, (std::vector<uint32_t>{0x1234, 3027, kOtherIPv4, 77}));
    platform::SetPostWindowMessageHook(nullptr);
}
#endif

TEST_F(RelaySessionTest, StatisticsBlockHeldByAnotherIsNeitherSharedNorWiped) {
    auto first = OpenSession();
    ASSERT_TRUE(first);
    // A marker deep in the block, to show the refused second open does not clear it.
    WriteU32(first->StatsBlock() + 41044, 0xC0FFEE);

    // A second session of the same channel.
    ParamBlock same = params;
    EXPECT_FALSE(OpenSession(same.Build()));
    EXPECT_EQ(ReadU32(first->StatsBlock() + 41044), 0xC0FFEEu) << "the first block is untouched";
    EXPECT_EQ(ReadU16(first->StatsBlock() + 780), 1);

    // A smaller block that someone made under the name of another channel.
    params.guid = UniqueGuid();
    CSharedMemory small;
    // A 4096-byte block already exists under the new channel's name; opening must refuse it, as
    // the stats block is larger, and leave its bytes alone.
    ASSERT_EQ(small.Create(StatsName(params.guid).c_str(), 4096), 0);
    small.Bytes()[100] = 0x77;
    EXPECT_FALSE(OpenSession());
    EXPECT_EQ(small.Bytes()[100], 0x77);
}

TEST_F(RelaySessionTest, DestructionFreesTheBlockNameForTheNextSession) {
    auto first = OpenSession();
    ASSERT_TRUE(first);
    const std::string name = StatsName(params.guid);
    // Destroying the session must remove the named block, so the same channel can open again and
    // start from state 1.
    first.reset();
    CSharedMemory probe;
    EXPECT_EQ(probe.Open(name.c_str()), nullptr);
    auto again = OpenSession();
    ASSERT_TRUE(again);
    EXPECT_EQ(ReadU16(again->StatsBlock() + 780), 1);
}

TEST_F(RelaySessionTest, BaseSessionHasNoPoolButKeepsTheStateAndTheTable) {
    blocks.push_back(std::make_unique<Bytes>(params.Build()));
    sys_bytes = sys.Build();
    WriteU32(blocks.back()->data() + 160, ToWord(sys_bytes.data()));
    CChannelSession base(blocks.back()->data());
    ASSERT_TRUE(base.Open());
    PeerAddress address;
    uint32_t value = 0;
    EXPECT_FALSE(base.TakeCandidate(&address));
    EXPECT_FALSE(base.NextPeer(&address, &value));
    EXPECT_FALSE(base.NeedMorePeers());
    EXPECT_EQ(base.SourcePeerSet(), nullptr);
    EXPECT_EQ(base.HostPeerSet(), nullptr);
    EXPECT_EQ(base.GetScheduler(), nullptr);
    EXPECT_FALSE(base.IsPreferredSource(address));
    // OnLinkState sets state 2 only when told the link is up; false leaves 1.
    base.OnLinkState(blocks.back()->data() + 812, false);
    EXPECT_EQ(ReadU16(base.StatsBlock() + 780), 1);
    base.OnLinkState(blocks.back()->data() + 812, true);
    EXPECT_EQ(ReadU16(base.StatsBlock() + 780), 2);
}

}  // namespace
