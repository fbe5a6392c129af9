// The acceptor on a recording network table and a clock the test sets: blocked peers across
// the tick wrap, hand-over and refusal, and events of sockets it no longer owns.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "block_bytes.h"
#include "engine_tables.h"
#include "engine_tick.h"
#include "message_ids.h"
#include "one_component_fixture.h"
#include "take_queued.h"

namespace {

// Each network-table function below appends one line here, so tests can compare the exact order of
// calls.
std::vector<std::string>* g_net_calls = new std::vector<std::string>;
// The acceptor reads this through TestClock once BindTables installs it as the tick source.
uint32_t g_now = 0;
// The address PeerAddress reports for every socket; SetUp resets it before each test.
uint32_t g_peer_ip = 0;

uint32_t TestClock() {
    return g_now;
}

// Zeroes the whole address, then sets family 2 and the stored address, and reports success with 0.
int ENGINE_CALL PeerAddress(int s, NetSockAddr* a, int) {
    std::memset(a, 0, sizeof(*a));
    a->family = 2;
    a->addr_be = g_peer_ip;
    g_net_calls->push_back("peer " + std::to_string(s));
    return 0;
}
int ENGINE_CALL Destroy(int s) {
    g_net_calls->push_back("destroy " + std::to_string(s));
    return 1;
}
int ENGINE_CALL Close(int s) {
    g_net_calls->push_back("close " + std::to_string(s));
    return 1;
}
int ENGINE_CALL Receive(int s) {
    g_net_calls->push_back("receive " + std::to_string(s));
    return 1;
}
int ENGINE_CALL Handler(int s, void*) {
    g_net_calls->push_back("handler " + std::to_string(s));
    return 1;
}
// Writes the sent bytes in decimal, separated by commas. Example: bytes 2, 0, 64 sent on socket 8
// are recorded as "send 8 2,0,64".
int ENGINE_CALL Send(int s, const void* data, uint32_t length) {
    const auto* b = static_cast<const uint8_t*>(data);
    std::string bytes;
    for (uint32_t i = 0; i < length; ++i) bytes += std::to_string(b[i]) + (i + 1 < length ? "," : "");
    g_net_calls->push_back("send " + std::to_string(s) + " " + bytes);
    return 1;
}
// Frees with std::free, which matches the malloc in Buffer.
int ENGINE_CALL FreeBuffer(void* b) {
    g_net_calls->push_back("free");
    std::free(b);
    return 1;
}

// Stores the function's address as a table word in the given network slot.
template <class Fn>
void Put(int slot, Fn fn) {
    NetTable[slot] = ToWord(fn);
}

class AcceptorFixture : public OneComponentFixture {
protected:
    void BindTables() override {
        Put(kNetGetPeerAddress, &PeerAddress);
        Put(kNetDestroySocket, &Destroy);
        Put(kNetClose, &Close);
        Put(kNetStartReceive, &Receive);
        Put(kNetSetHandler, &Handler);
        Put(kNetSend, &Send);
        Put(kNetFreeBuffer, &FreeBuffer);
        // Setting the clock here makes the acceptor read g_now from the moment the manager exists.
        SetEngineTickSource(&TestClock);
    }
    void SetUp() override {
        OneComponentFixture::SetUp();
        // Clearing after the base setup means each test sees only the calls it causes itself.
        g_net_calls->clear();
        g_peer_ip = 0x0302010A;
    }
    void TearDown() override {
        OneComponentFixture::TearDown();
        // The tick source is reset after the base teardown, so the clock the test controls stays
        // in place until the manager is gone.
        SetEngineTickSource(nullptr);
    }

    void Deliver(uint32_t id, uint32_t sender, uint32_t p1 = 0, uint32_t p2 = 0) {
        // Calls OnMessage directly instead of posting, so the acceptor's calls are recorded before
        // Deliver returns.
        FrameworkMessage m{manager->TcpAcceptor().AsTarget(), sender, id, p1, p2, 0, 0, 0};
        manager->TcpAcceptor().OnMessage(&m);
    }
    // A network buffer of `length` bytes carrying `guid_byte` at offset 12 onwards.
    static uint32_t Buffer(uint32_t length, uint8_t guid_byte) {
        auto* b = static_cast<uint8_t*>(std::malloc(length ? length : 1));
        std::memset(b, guid_byte, length);
        // Example: Buffer(28, 0xAB) gives bytes 0 to 11 zero and bytes 12 to 27 0xAB, a full
        // 16-byte GUID. Buffer(27, 0xAB) carries only 15 GUID bytes.
        std::memset(b, 0, length < 12 ? length : 12);
        return ToWord(b);
    }
};

TEST_F(AcceptorFixture, ABlockedPeerIsRefusedForThirtySecondsAcrossTheTickWrap) {
    // 0xFFFFB000 is 20480 ms before the tick wraps. Adding 29000 lands at 8520 after zero, 29 s
    // after the block, so the peer is still refused. The next 2000 ms make 31 s.
    g_now = 0xFFFFB000u;
    manager->TcpAcceptor().BlockAddress(g_peer_ip);
    g_now += 29000;  // wrapped past zero
    Deliver(MSG_NET_ACCEPT, 1, 5);
    // A refused peer is looked up and destroyed, with no handler installed and no receive started.
    EXPECT_EQ(*g_net_calls, (std::vector<std::string>{"peer 5", "destroy 5"}));
    g_net_calls->clear();
    g_now += 2000;  // 31 s after the block
    Deliver(MSG_NET_ACCEPT, 1, 6);
    EXPECT_EQ(*g_net_calls, (std::vector<std::string>{"peer 6", "handler 6", "receive 6"}));
    // The expired entry is removed from the blocked list once the peer is let through, not merely
    // ignored.
    EXPECT_EQ(manager->TcpAcceptor().Blocked().Size(), 0u);
}

TEST_F(AcceptorFixture, FirstDataIsHandedOverOrRefusedAndLaterEventsAreNotOurs) {
    Deliver(MSG_NET_ACCEPT, 1, 7);
    Deliver(MSG_NET_ACCEPT, 1, 8);
    g_net_calls->clear();

    // The GUID bytes 0xAB match the component the fixture created.
    const uint32_t routed = Buffer(28, 0xAB);
    Deliver(MSG_NET_DATA, 7, routed, 28);
    const FrameworkMessage handover = TakeQueued();
    EXPECT_EQ(handover.id, MSG_CONNECTION_HANDOVER);
    EXPECT_EQ(handover.target, component);
    EXPECT_EQ(handover.sender, 7u);
    EXPECT_EQ(handover.p1, 7u);
    EXPECT_EQ(handover.p2, routed);
    EXPECT_EQ(handover.p3, 28u);
    // The buffer went to the component unchanged, so the acceptor neither frees it nor touches the
    // socket.
    EXPECT_TRUE(g_net_calls->empty());

    // Socket 7 is the component's now: a second frame and its close do not reach it twice.
    Deliver(MSG_NET_DATA, 7, Buffer(28, 0xAB), 28);
    Deliver(MSG_NET_CLOSED, 7);
    // Once socket 7 is handed over, its data buffer is only freed and its close produces no call
    // and no message.
    EXPECT_EQ(*g_net_calls, std::vector<std::string>{"free"});
    EXPECT_EQ(TakeQueued().id, 0x7777u);
    g_net_calls->clear();

    Deliver(MSG_NET_DATA, 8, Buffer(27, 0xAB), 27);  // one byte short of a GUID
    // A frame too short to carry a GUID is freed. A refusal is then sent, and the socket is closed
    // and destroyed, in that order.
    EXPECT_EQ(*g_net_calls, (std::vector<std::string>{"free", "send 8 2,0,64,0,3,0,0,0", "close 8", "destroy 8"}));
    // The handed-over buffer belongs to the test now that no component consumed it.
    std::free(FromWord<void>(routed));
}

TEST_F(AcceptorFixture, SilentConnectionsAreClosedByTheSweep) {
    // Socket 9 has been silent for 30000 ms at the sweep and is closed. Socket 10, silent for only
    // 11000 ms, is left alone.
    g_now = 1000;
    Deliver(MSG_NET_ACCEPT, 1, 9);
    g_now = 20000;
    Deliver(MSG_NET_ACCEPT, 1, 10);
    g_net_calls->clear();
    g_now = 31000;
    // Sent as if from the acceptor itself, like a timer message the acceptor set for itself.
    Deliver(MSG_FRAMEWORK_TIMER, manager->TcpAcceptor().AsTarget());
    EXPECT_EQ(*g_net_calls, (std::vector<std::string>{"close 9", "destroy 9"}));
}

}  // namespace
