// The UDP receiver on a recording network table: routing by the GUID at offset 12 and the
// 500 ms retry when a receive cannot be armed.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "block_bytes.h"
#include "engine_tables.h"
#include "fake_core.h"
#include "message_ids.h"
#include "one_component_fixture.h"
#include "take_queued.h"

namespace {

// Each table function below appends one line here, so tests can check the order of calls.
std::vector<std::string>* g_calls = new std::vector<std::string>;
// The value Arm returns; 0 makes the receiver take its failure path. SetUp restores 1.
int g_arm_result = 1;

int ENGINE_CALL Arm(int, uint32_t max) {
    g_calls->push_back("arm " + std::to_string(max));
    return g_arm_result;
}
int ENGINE_CALL FreeBuffer(void* b) {
    g_calls->push_back("free buffer");
    std::free(b);
    return 1;
}
// Records the delay, the repeat flag, the message id and whether the timer posts back to the
// object that set it.
int ENGINE_CALL SetTimer(uint32_t ms, uint32_t repeat, uint32_t target, uint32_t sender, uint32_t id, uint32_t,
                         uint32_t, uint32_t, uint32_t) {
    g_calls->push_back("timer " + std::to_string(ms) + " " + std::to_string(repeat) + " " + std::to_string(id) +
                       (target == sender ? " self" : " other"));
    return 5;
}

class ReceiverFixture : public OneComponentFixture {
protected:
    void BindTables() override {
        NetTable[kNetPostReceiveFrom] = ToWord(&Arm);
        NetTable[kNetFreeBuffer] = ToWord(&FreeBuffer);
        CoreTable[kCoreSetTimer] = ToWord(&SetTimer);
    }
    void SetUp() override {
        OneComponentFixture::SetUp();
        g_calls->clear();
        g_arm_result = 1;
    }

    void Deliver(uint32_t id, uint32_t p1 = 0, uint32_t p2 = 0, uint32_t p4 = 0) {
        // Sender 3 and p3 0x1234 are distinctive values, so a test can see they are forwarded
        // unchanged.
        FrameworkMessage m{manager->UdpReceiver().AsTarget(), 3, id, p1, p2, 0x1234, p4, 0};
        manager->UdpReceiver().OnMessage(&m);
    }
    static uint32_t Datagram(uint32_t length) {
        // calloc leaves the first 12 bytes zero. Datagram(28) then holds 16 bytes of 0xAB at
        // offset 12, the component's GUID.
        auto* b = static_cast<uint8_t*>(std::calloc(1, length));
        std::memset(b + 12, 0xAB, length > 12 ? length - 12 : 0);
        return ToWord(b);
    }
};

TEST_F(ReceiverFixture, ADatagramCarryingAComponentGuidIsForwardedUnchanged) {
    const uint32_t datagram = Datagram(28);
    Deliver(MSG_NET_DATAGRAM, datagram, 28);
    const FrameworkMessage m = TakeQueued();
    EXPECT_EQ(m.target, component);
    EXPECT_EQ(m.sender, 3u);
    EXPECT_EQ(m.id, MSG_NET_DATAGRAM);
    EXPECT_EQ(m.p1, datagram);
    EXPECT_EQ(m.p2, 28u);
    EXPECT_EQ(m.p3, 0x1234u);
    EXPECT_EQ(m.p4, 0u);
    // 32768 is CUdpReceiver::kReceiveSize. One arm follows the forward, and nothing is freed.
    EXPECT_EQ(*g_calls, std::vector<std::string>{"arm 32768"});
    // The forwarded buffer is the test's to free, since no component handled it.
    std::free(FromWord<void>(datagram));
}

TEST_F(ReceiverFixture, AShortDatagramIsFreedAndTheReceiveReArmed) {
    // 27 bytes leave only 15 GUID bytes, so nothing is routed. The buffer is freed through the
    // network table because p4 is 0.
    Deliver(MSG_NET_DATAGRAM, Datagram(27), 27);
    EXPECT_EQ(TakeQueued().id, 0x7777u);
    EXPECT_EQ(*g_calls, (std::vector<std::string>{"free buffer", "arm 32768"}));
}

TEST_F(ReceiverFixture, AFailedReArmIsRetriedEvery500Ms) {
    // With arming failing, the re-arm after the datagram logs and sets the retry timer.
    g_arm_result = 0;
    Deliver(MSG_NET_DATAGRAM, Datagram(40), 40);
    // Discards the forwarded datagram so it does not stay in the queue.
    TakeQueued();
    EXPECT_TRUE(FakeCore::Get().HasLog("NET_UDP_RecvFrom Error! OnRecvUDPFail , so we will do next after 500ms"));
    g_calls->clear();
    Deliver(MSG_NET_FAILED, 0);
    EXPECT_TRUE(FakeCore::Get().HasLog("RecvUDPFail , do again 0"));
    // A failure message re-arms first. Because that arm also fails, a one-shot 500 ms timer is set
    // back to the receiver itself.
    EXPECT_EQ(*g_calls, (std::vector<std::string>{"arm 32768", "timer 500 0 1008 self"}));
    g_arm_result = 1;
    g_calls->clear();
    Deliver(MSG_NET_FAILED, 0);
    // Once arming succeeds, the retry chain stops.
    EXPECT_EQ(*g_calls, std::vector<std::string>{"arm 32768"}) << "armed again: no further timer";
}

}  // namespace
