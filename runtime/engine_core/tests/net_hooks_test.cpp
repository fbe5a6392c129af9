// The network library's side of the core: its unregistered hook runs between the two purges
// of an object, dropped socket events go back to it through the release hook, and it takes
// back one socket's undelivered events at close.
#include <vector>

#include "core_test_support.h"
#include "message_ids.h"
#include "quib_net_hooks.h"

using namespace core_test;

namespace {

using SetHooksFn = decltype(&QuibSetNetHooks);
using TakeEventsFn = decltype(&QuibTakeSocketEvents);

// Posted after the test's own events; reading it next shows that nothing else remained queued.
constexpr uint32_t kMarkerId = 4243;

// What the hooks saw; the hooks are process-wide, so each test installs and removes them.
struct HookRecord {
    // The object address passed to each call of the unregistered hook.
    std::vector<uint32_t> unregistered;
    // Copies of every batch the release hook received, in call order.
    std::vector<FrameworkMessage> released;
    uint32_t post_from_hook_id = 0;  // the hook posts this to the object, as a racing IO thread
};
// Points at the running test's record_ so the free hook functions can reach it; it is null between
// tests.
HookRecord* g_record = nullptr;

void ENGINE_CALL RecordUnregistered(void* object) {
    g_record->unregistered.push_back(ToWord(object));
    // Posting from inside the hook queues a new event for the object while the object is being
    // unregistered.
    if (g_record->post_from_hook_id) CorePostMessage(ToWord(object), 9, g_record->post_from_hook_id, 0x51);
}

// Copies the batch, because the hook only receives a pointer and a count.
void ENGINE_CALL RecordRelease(const FrameworkMessage* messages, int count) {
    g_record->released.insert(g_record->released.end(), messages, messages + count);
}

class NetHooksTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // The hook setter and the socket-event taker are looked up as exports rather than through
        // the bound table.
        set_hooks_ = reinterpret_cast<SetHooksFn>(CoreExport("QuibSetNetHooks"));
        take_events_ = reinterpret_cast<TakeEventsFn>(CoreExport("QuibTakeSocketEvents"));
        ASSERT_NE(nullptr, set_hooks_);
        ASSERT_NE(nullptr, take_events_);
        g_record = &record_;
        // g_record is set before the hooks are installed, so a hook never sees a null record.
        set_hooks_(RecordUnregistered, RecordRelease);
    }
    void TearDown() override {
        // Removing the hooks keeps later tests in the same process from calling into this test's
        // destroyed record_.
        if (set_hooks_) set_hooks_(nullptr, nullptr);
        g_record = nullptr;
    }

    SetHooksFn set_hooks_ = nullptr;
    TakeEventsFn take_events_ = nullptr;
    HookRecord record_;
};

TEST_F(NetHooksTest, EventPostedDuringTheUnregisteredHookIsPurgedToo) {
    int object = 0;
    // The hook posts a MSG_NET_DATA with p1 0x51, and the purge after the hook must drop it and
    // pass it to the release hook.
    record_.post_from_hook_id = MSG_NET_DATA;
    EXPECT_EQ(1, CoreUnregisterObject(&object));
    ASSERT_EQ(1u, record_.unregistered.size());
    EXPECT_EQ(ToWord(&object), record_.unregistered[0]);
    ASSERT_EQ(1u, record_.released.size()) << "the late event's buffer goes back to the network library";
    EXPECT_EQ(0x51u, record_.released[0].p1);
    // The marker coming out next shows that no message for the object survived.
    CorePostMessage(0, 0, kMarkerId);
    EXPECT_EQ(kMarkerId, NextMessage().id);
}

TEST_F(NetHooksTest, DroppedMessagesReleaseExactlyWhatTheyOwn) {
    // The expected owner per id: a core block in p1, a core block in p2, the network library, or
    // nothing.
    enum Owns { kNothing, kCoreP1, kCoreP2, kNetLibrary };
    struct Case {
        uint32_t id;
        uint32_t p4;
        Owns owns;
    } cases[] = {
        {MSG_HOST_COMMAND, 0, kCoreP2},
        {MSG_CMD_2001, 0, kCoreP1},
        {MSG_CMD_2012, 0, kCoreP1},
        {MSG_CREATE_COMPONENT, 0, kCoreP1},
        {MSG_DELETE_COMPONENT, 0, kCoreP1},
        {MSG_NET_DATAGRAM, 1, kCoreP1},
        {MSG_NET_DATAGRAM, 0, kNetLibrary},
        {MSG_NET_DATA, 0, kNetLibrary},
        {MSG_STREAM_DATA, 0, kNetLibrary},
        {MSG_NET_ACCEPT, 0, kNetLibrary},
        {MSG_CONNECTION_HANDOVER, 0, kNetLibrary},
        {MSG_NET_CLOSED, 0, kNothing},
        {MSG_STREAM_CLOSED, 0, kNothing},
        {MSG_TIMER, 0, kNothing},
    };
    int object = 0;
    std::vector<void*> p1_blocks, p2_blocks;
    for (const Case& c : cases) {
        p1_blocks.push_back(CoreAlloc(8));
        p2_blocks.push_back(CoreAlloc(8));
        // Every message carries a fresh block in both p1 and p2, so each case shows which block,
        // if either, the purge freed.
        CorePostMessage(ToWord(&object), 7, c.id, ToWord(p1_blocks.back()), ToWord(p2_blocks.back()), 0, c.p4);
    }
    CoreUnregisterObject(&object);

    std::vector<uint32_t> expected_released;
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(testing::Message() << "id " << c.id << " p4 " << c.p4);
        // CoreFree returns 0 for a block the purge already freed and 1 for a live one, which it
        // frees now; for example, MSG_HOST_COMMAND expects 1 for p1 and 0 for p2.
        EXPECT_EQ(c.owns == kCoreP1 ? 0 : 1, CoreFree(p1_blocks[i])) << "p1";
        EXPECT_EQ(c.owns == kCoreP2 ? 0 : 1, CoreFree(p2_blocks[i])) << "p2";
        if (c.owns == kNetLibrary) expected_released.push_back(c.id);
    }
    std::vector<uint32_t> released;
    for (const FrameworkMessage& m : record_.released) released.push_back(m.id);
    // The released ids must match in posting order, since they are collected in the order the
    // messages were dropped.
    EXPECT_EQ(expected_released, released);
}

TEST_F(NetHooksTest, TakeSocketEventsRemovesOnlyThatSocketsEventsForThatTarget) {
    // The socket is posted as the sender; events are selected by both target and sender.
    const uint32_t target = 0x7000, other_target = 0x7100, socket = 12, other_socket = 13;
    struct Posted {
        uint32_t target, sender, id, p4;
        bool taken;
    } posted[] = {
        {target, socket, MSG_NET_ACCEPT, 0, true},           {target, socket, MSG_NET_DATA, 0, true},
        {target, other_socket, MSG_NET_DATA, 0, false},      {other_target, socket, MSG_NET_DATA, 0, false},
        {target, socket, MSG_NET_DATAGRAM, 1, false},        {target, socket, MSG_NET_DATAGRAM, 0, true},
        {target, socket, MSG_CONNECTION_HANDOVER, 0, false}, {target, socket, MSG_TIMER, 0, false},
        {target, socket, MSG_NET_LISTEN_EVENT, 0, true},     {target, socket, MSG_NET_CONNECTED, 0, true},
        {target, socket, MSG_NET_CONNECT_FAILED, 0, true},   {target, socket, MSG_NET_CLOSED, 0, true},
        {target, socket, MSG_STREAM_DATA, 0, true},          {target, socket, MSG_STREAM_CLOSED, 0, true},
    };
    for (uint32_t i = 0; i < std::size(posted); ++i) {
        // p1 carries the index into posted, so taken and remaining events can be told apart
        // afterwards.
        CorePostMessage(posted[i].target, posted[i].sender, posted[i].id, i, 0, 0, posted[i].p4);
    }

    FrameworkMessage out[16];
    const int first = take_events_(target, socket, out, 3);  // a short buffer leaves the rest queued
    ASSERT_EQ(3, first);
    // The second call takes the rest; together the two calls must give exactly the taken entries
    // in posting order, with none of the first three returned again.
    const int second = take_events_(target, socket, out + first, 16 - first);
    std::vector<uint32_t> taken_order, expected_taken, expected_left;
    for (int i = 0; i < first + second; ++i) taken_order.push_back(out[i].p1);
    // Entries such as the datagram with p4 1, the handover and the timer belong to the socket but
    // are expected to stay queued.
    for (uint32_t i = 0; i < std::size(posted); ++i) (posted[i].taken ? expected_taken : expected_left).push_back(i);
    EXPECT_EQ(expected_taken, taken_order);
    EXPECT_TRUE(record_.released.empty()) << "taken events are the caller's to release";

    CorePostMessage(0, 0, kMarkerId);
    std::vector<uint32_t> left;
    // Drains up to the marker; the events left behind must come out in posting order.
    for (FrameworkMessage m = NextMessage(); m.id != kMarkerId; m = NextMessage()) left.push_back(m.p1);
    EXPECT_EQ(expected_left, left);
    // A zero-length buffer takes nothing and returns 0.
    EXPECT_EQ(0, take_events_(target, socket, out, 0));
}

}  // namespace
