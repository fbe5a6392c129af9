// The exports that only copy and post: the length checks of TS_0004, the zero-filled copy,
// the blocks given back when the queue refuses a post, and the exports' refusal to run on
// unbound tables.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <vector>

#include "create_param_block.h"
#include "engine_tables.h"
#include "entry_points.h"
#include "fake_core.h"
#include "message_ids.h"

namespace {

// Blocks of this core are filled with 0xCD so a copy that is not zero-padded shows.
std::set<void*>* g_live_blocks = new std::set<void*>;
// Asks malloc for at least one byte, so a zero-size request still gives a pointer to record. Every
// block handed out stays in g_live_blocks until TrackedFree removes it, so an empty set after a
// test means no block was left behind.
void* ENGINE_CALL FilledAlloc(uint32_t size, uint32_t, uint32_t) {
    void* b = std::malloc(size ? size : 1);
    std::memset(b, 0xCD, size);
    g_live_blocks->insert(b);
    return b;
}
// Skips the set for a null pointer, then frees and returns 1 in every case.
int ENGINE_CALL TrackedFree(void* b, uint32_t, uint32_t) {
    if (b) g_live_blocks->erase(b);
    std::free(b);
    return 1;
}
// Put into three network slots by SetUp; it ignores every argument and returns 0.
int ENGINE_CALL NetStub() {
    return 0;
}

class ExportFixture : public ::testing::Test {
protected:
    // Unbinding first keeps one test's table entries from leaking into the next. Clearing the set
    // last drops blocks that an earlier test left behind.
    void SetUp() override {
        UnbindTablesForTest();
        FakeCore::Bind();
        // Written after FakeCore::Bind, so these two entries replace whatever Bind put in these
        // slots.
        CoreTable[kCoreAlloc] = ToWord(&FilledAlloc);
        CoreTable[kCoreFree] = ToWord(&TrackedFree);
        for (int slot : {kNetStartup, kNetCreateBoundSocket, kNetClose}) {
            NetTable[slot] = ToWord(&NetStub);
        }
        g_live_blocks->clear();
    }
    void TearDown() override { UnbindTablesForTest(); }

    // The next queued message; a marker posted behind it shows whether anything came before.
    FrameworkMessage NextMessage() {
        // If a real message was queued it comes out first, and the marker behind it is drained so
        // the next call starts on an empty queue. If nothing was queued, the marker itself is
        // returned, and tests compare its id with 0x7777.
        CorePostMessage(0, 0, 0x7777);
        FrameworkMessage m{};
        EXPECT_EQ(CoreGetMessage(&m), 1);
        if (m.id != 0x7777) {
            FrameworkMessage marker{};
            CoreGetMessage(&marker);
        }
        return m;
    }

    // Example: HostBlock(300, 400) gives 400 bytes of 0x5A with 300 in the first four bytes, in
    // host byte order. The last 100 bytes sit past the stated length.
    static std::vector<uint8_t> HostBlock(uint32_t length, size_t real_size) {
        std::vector<uint8_t> b(real_size, 0x5A);
        std::memcpy(b.data(), &length, 4);
        return b;
    }
};

// Example: 285 is refused, and 286 is accepted but copied as 1584 bytes. 2000 is copied as 2000,
// 1048576 is the largest length accepted, and 1048577 is refused.
TEST(CreateParamBlock, LengthsOutsideTheFrameworkLayoutOrAboveOneMebibyteAreRefused) {
    struct Case {
        uint32_t length;
        bool accepted;
        uint32_t copy_size;
    };
    const Case cases[] = {
        {0, false, 0},
        {285, false, 0},
        {286, true, 1584},
        {1584, true, 1584},
        {2000, true, 2000},
        {1u << 20, true, 1u << 20},
        {(1u << 20) + 1, false, 0},
        {0xFFFFFFFFu, false, 0},
    };
    // Copy size is only checked for accepted lengths, because a refused length never gets a block.
    for (const Case& c : cases) {
        EXPECT_EQ(CreateParamLengthAccepted(c.length), c.accepted) << c.length;
        if (c.accepted) {
            EXPECT_EQ(CreateParamCopySize(c.length), c.copy_size) << c.length;
        }
    }
}

TEST_F(ExportFixture, CreateCopiesExactlyTheGivenLengthIntoAZeroPaddedBlock) {
    const auto host = HostBlock(300, 400);  // bytes past the length must not be copied
    ASSERT_EQ(TS_0004(host.data()), 1);
    const FrameworkMessage m = NextMessage();
    ASSERT_EQ(m.id, MSG_CREATE_COMPONENT);
    EXPECT_EQ(m.target, 0u);
    // p1 carries the copy's address as a word; after taking the message the test owns that block.
    const auto* copy = FromWord<const uint8_t>(m.p1);
    EXPECT_EQ(std::memcmp(copy, host.data(), 300), 0);
    // FilledAlloc filled the block with 0xCD, so any nonzero byte past the 300 copied means the
    // tail was not zeroed.
    for (uint32_t i = 300; i < create_param::kMinCopySize; ++i) ASSERT_EQ(copy[i], 0) << i;
    CoreFree(const_cast<uint8_t*>(copy));
}

TEST_F(ExportFixture, CreateWithARefusedLengthPostsNothing) {
    // One length below the smallest accepted value, one at zero and one just above 1 MiB; each
    // must return 0 and leave only the marker queued.
    for (uint32_t length : {0u, 285u, (1u << 20) + 1}) {
        const auto host = HostBlock(length, 400);
        EXPECT_EQ(TS_0004(host.data()), 0) << length;
        EXPECT_EQ(NextMessage().id, 0x7777u) << length;
    }
    EXPECT_EQ(TS_0004(nullptr), 0);
    // Refused calls must not have allocated anything, or the block would still be in the set.
    EXPECT_TRUE(g_live_blocks->empty());
}

TEST_F(ExportFixture, HostCommandAndDeleteCopyTheirData) {
    const uint8_t data[5] = {1, 2, 3, 4, 5};
    // Command 2010 with five bytes: p1 holds the command, p2 the copy's address and p3 the byte
    // count.
    ASSERT_EQ(TS_0003(2010, data, sizeof(data)), 1);
    FrameworkMessage m = NextMessage();
    EXPECT_EQ(m.id, MSG_HOST_COMMAND);
    EXPECT_EQ(m.p1, 2010u);
    EXPECT_EQ(m.p3, 5u);
    EXPECT_EQ(std::memcmp(FromWord<void>(m.p2), data, 5), 0);
    CoreFree(FromWord<void>(m.p2));

    // No data still posts the command, with p2 left at zero.
    ASSERT_EQ(TS_0003(2001, nullptr, 0), 1);
    m = NextMessage();
    EXPECT_EQ(m.id, MSG_HOST_COMMAND);
    EXPECT_EQ(m.p2, 0u) << "no data, no block";

    // The four words of TS_0005 are copied into one 16-byte block passed in p1.
    ASSERT_EQ(TS_0005(0x11111111, 0x22222222, 0x33333333, 0x44444444), 1);
    m = NextMessage();
    EXPECT_EQ(m.id, MSG_DELETE_COMPONENT);
    const uint32_t expected[4] = {0x11111111, 0x22222222, 0x33333333, 0x44444444};
    EXPECT_EQ(std::memcmp(FromWord<void>(m.p1), expected, 16), 0);
    CoreFree(FromWord<void>(m.p1));
    EXPECT_TRUE(g_live_blocks->empty());
}

TEST_F(ExportFixture, ABlockIsFreedWhenTheQueueRefusesThePost) {
    // Shuts the queue first so every post fails. Each export that allocated must then free its
    // block before returning 0.
    CoreShutdownQueue();
    const uint8_t data[16] = {};
    // A length of 600 passes the length check, so TS_0004 gets as far as allocating and posting.
    const auto host = HostBlock(600, 600);
    EXPECT_EQ(TS_0003(2010, data, sizeof(data)), 0);
    EXPECT_EQ(TS_0004(host.data()), 0);
    EXPECT_EQ(TS_0005(1, 2, 3, 4), 0);
    EXPECT_TRUE(g_live_blocks->empty()) << g_live_blocks->size() << " blocks leaked";
}

// No fixture here, so the tables stay unbound; TS_0001 must also leave the port it was given
// unchanged.
TEST(ExportsUnbound, DoNothingAndReturnZero) {
    UnbindTablesForTest();
    int tcp = 3040, udp = 6171;
    const uint8_t data[16] = {};
    // 1584 is a length TS_0004 would accept, so a 0 here comes from the unbound tables and not
    // from the length check.
    std::vector<uint8_t> block(1584, 0);
    const uint32_t length = 1584;
    std::memcpy(block.data(), &length, 4);
    EXPECT_EQ(TS_0001(&tcp, &udp), 0);
    EXPECT_EQ(tcp, 3040);
    EXPECT_EQ(TS_0002(), 0);
    EXPECT_EQ(TS_0003(2010, data, sizeof(data)), 0);
    EXPECT_EQ(TS_0004(block.data()), 0);
    EXPECT_EQ(TS_0005(1, 2, 3, 4), 0);
}

}  // namespace
