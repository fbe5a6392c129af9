// The rate meter inside a shared block: its layout, the two counter groups, the five-slot ring
// and the rates, against a controlled engine clock.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine_tick.h"
#include "transfer/rate_meter.h"

namespace {

// The tick the meter reads through SetEngineTickSource; tests move time only by assigning it, so
// every rate below comes from these values.
uint32_t g_now = 0;
uint32_t TestClock() {
    return g_now;
}

// Reads a 32-bit word in host byte order through memcpy, so offsets need not be aligned; the Reset
// test's byte list assumes a little-endian host.
uint32_t Word(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

void PutWord(uint8_t* p, uint32_t v) {
    std::memcpy(p, &v, 4);
}

// The meter's 56 bytes between guard bytes, so a write outside it shows.
class RateMeterTest : public ::testing::Test {
protected:
    static constexpr uint32_t kGuard = 16;
    // Installs the clock, then fills the meter bytes as well as the guards with 0xEE, so a test
    // must call Reset before it can count on zeroed fields.
    void SetUp() override {
        SetEngineTickSource(&TestClock);
        g_now = 1000;
        std::memset(block, 0xEE, sizeof(block));
    }
    // Restores the default tick source so no later test reads g_now.
    void TearDown() override { SetEngineTickSource(nullptr); }
    uint8_t* bytes() { return block + kGuard; }
    bool GuardsIntact() const {
        for (uint32_t i = 0; i < kGuard; ++i)
            if (block[i] != 0xEE || block[kGuard + kRateMeterSize + i] != 0xEE) return false;
        return true;
    }

    uint8_t block[kGuard + kRateMeterSize + kGuard];
    CRateMeter meter{block + kGuard};
};

}  // namespace

// Layout checked here: totals at 0 and 24, five sent slots from 4, five received slots from 28,
// the slot index at 48 and the start tick at 52, making 56 bytes; 0x12345678 lands as 78 56 34 12.
TEST_F(RateMeterTest, ResetZeroesAllAndStartsNow) {
    g_now = 0x12345678;
    meter.Reset();
    std::vector<uint8_t> expected(56, 0);
    expected[52] = 0x78;
    expected[53] = 0x56;
    expected[54] = 0x34;
    expected[55] = 0x12;
    EXPECT_EQ(std::vector<uint8_t>(bytes(), bytes() + 56), expected);
    EXPECT_TRUE(GuardsIntact());
}

// 1000 + 24 gives 1024 in the sent total and in slot 0; 300 goes to received slot 0, Advance moves
// to slot 1, and the next 5 lands there, so the received total is 305.
TEST_F(RateMeterTest, GroupsCountIntoTotalsAndTheCurrentSlot) {
    meter.Reset();
    meter.AddSent(1000);
    meter.AddSent(24);
    meter.AddReceived(300);
    meter.Advance();
    meter.AddReceived(5);
    EXPECT_EQ(Word(bytes() + 0), 1024u);  // total sent
    EXPECT_EQ(Word(bytes() + 4), 1024u);  // sent, slot 0
    EXPECT_EQ(Word(bytes() + 24), 305u);  // total received
    EXPECT_EQ(Word(bytes() + 28), 300u);  // received, slot 0
    EXPECT_EQ(Word(bytes() + 32), 5u);    // received, slot 1
    EXPECT_EQ(Word(bytes() + 48), 1u);    // slot index
    EXPECT_TRUE(GuardsIntact());
}

// Slots are preset to 1..5 and 6..10; entering slot 1 zeroes offsets 8 and 32 while slot 0 keeps
// its 1, and four more steps pass 2, 3, 4 and back to 0, zeroing each slot on entry.
TEST_F(RateMeterTest, AdvanceClearsEachSlotOnceInFiveAndNeverTheTotals) {
    meter.Reset();
    for (uint32_t i = 0; i < 5; ++i) {
        PutWord(bytes() + 4 + 4 * i, i + 1);
        PutWord(bytes() + 28 + 4 * i, i + 6);
    }
    PutWord(bytes() + 0, 777);
    PutWord(bytes() + 24, 888);

    meter.Advance();
    EXPECT_EQ(meter.SlotIndex(), 1u);
    EXPECT_EQ(Word(bytes() + 8), 0u);
    EXPECT_EQ(Word(bytes() + 32), 0u);
    EXPECT_EQ(Word(bytes() + 4), 1u) << "the slot left behind keeps its count";

    for (int i = 0; i < 4; ++i) meter.Advance();
    EXPECT_EQ(meter.SlotIndex(), 0u) << "back to 0 after slot 4";
    for (uint32_t i = 0; i < 5; ++i) {
        EXPECT_EQ(Word(bytes() + 4 + 4 * i), 0u) << "A slot " << i;
        EXPECT_EQ(Word(bytes() + 28 + 4 * i), 0u) << "B slot " << i;
    }
    EXPECT_EQ(meter.TotalSent(), 777u);
    EXPECT_EQ(meter.TotalReceived(), 888u);
}

// Since-start rates are bytes times 1000 over elapsed ms, so 5000 over 9000 ms gives 555; the
// recent rates divide by at most 5000 ms, and zero elapsed gives zero.
TEST_F(RateMeterTest, Rates) {
    struct Case {
        uint32_t elapsed;
        uint32_t since_a, since_b, since_both, recent_a, recent_b, recent_both;
    };
    // 5000 bytes sent and 1000 received, all in the current slot.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0, 0},                     // no time passed
        {2500, 2000, 400, 2400, 2000, 400, 2400},  // recent rate divides by 2500
        {5000, 1000, 200, 1200, 1000, 200, 1200},
        {9000, 555, 111, 666, 1000, 200, 1200},  // fractions cut; recent divides by 5000
        {3, 1666666, 333333, 2000000, 1666666, 333333, 2000000},
    };
    for (const Case& c : cases) {
        g_now = 1000;
        meter.Reset();
        meter.AddSent(5000);
        meter.AddReceived(1000);
        g_now = 1000 + c.elapsed;
        EXPECT_EQ(meter.SendRateSinceStart(), c.since_a) << c.elapsed;
        EXPECT_EQ(meter.ReceiveRateSinceStart(), c.since_b) << c.elapsed;
        EXPECT_EQ(meter.RateSinceStart(), c.since_both) << c.elapsed;
        EXPECT_EQ(meter.RecentSendRate(), c.recent_a) << c.elapsed;
        EXPECT_EQ(meter.RecentReceiveRate(), c.recent_b) << c.elapsed;
        EXPECT_EQ(meter.RecentRate(), c.recent_both) << c.elapsed;
    }
}

// Elapsed is taken modulo 2^32: 0x388 - 0xFFFFF000 is 0x1388, which is 5000 ms, so 5000 bytes give
// 1000.
TEST_F(RateMeterTest, RatesAcrossTheClockWrapAndAtTheLimit) {
    g_now = 0xFFFFF000;
    meter.Reset();
    meter.AddSent(5000);
    g_now = 0x00000388;  // 5000 ms later
    EXPECT_EQ(meter.SendRateSinceStart(), 1000u);
    EXPECT_EQ(meter.RecentSendRate(), 1000u);

    // Two totals of 0xFFFFFFFF over 1 ms give about 8.6e12, far past 32 bits, and the result is
    // capped rather than wrapped.
    meter.Reset();
    meter.AddSent(0xFFFFFFFF);
    meter.AddReceived(0xFFFFFFFF);
    g_now += 1;
    EXPECT_EQ(meter.RateSinceStart(), 0xFFFFFFFFu) << "a rate beyond 32 bits is cut to the largest";
}

// Each bad index must behave as 0: counts land in slot 0 at 4 and 28, nothing outside the 56 bytes
// changes, and Advance writes 1 back.
TEST_F(RateMeterTest, SlotIndexOutOfRangeIsReadAsZero) {
    for (const uint32_t bad : {5u, 6u, 56u, 0x80000000u, 0xFFFFFFFFu}) {
        meter.Reset();
        PutWord(bytes() + 48, bad);  // another process wrote the shared block
        EXPECT_EQ(meter.SlotIndex(), 0u) << bad;
        meter.AddSent(7);
        meter.AddReceived(9);
        EXPECT_TRUE(GuardsIntact()) << "index " << bad << " wrote outside the meter";
        EXPECT_EQ(Word(bytes() + 4), 7u) << bad;
        EXPECT_EQ(Word(bytes() + 28), 9u) << bad;
        meter.Advance();
        EXPECT_EQ(Word(bytes() + 48), 1u) << bad;
        EXPECT_TRUE(GuardsIntact());
    }
}
