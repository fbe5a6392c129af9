/*
 * Drives a CStreamBuffer and its CStreamServer by hand. Pieces arrive through DeliverPiece, and
 * the play clock moves when Tick advances the fake engine's time and calls the buffer's OnTimer
 * directly. Results are read from the buffer's accessors and from the statistics block held by
 * TestOwner. The buffer reads inputs from that block — the source range, the ready time and the
 * loss byte — which tests plant with SetStat and ReadyForRealTime; it writes its own figures back
 * on each tick. Table tests call SetUp and TearDown once per case, so each case starts with a new
 * buffer and server.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fake_engine.h"
#include "packets/transfer_packets.h"
#include "piece_builder.h"
#include "pieces/stream_buffer.h"
#include "serving/stream_server.h"
#include "session/stats_block.h"
#include "stand_alone_buffer_owner.h"

namespace {

using namespace piece_builder;
using namespace stats_block;

// Pieces are numbered from here as kHeader plus an offset, and kHeader itself is the header id
// every delivered data piece names by default.
constexpr uint32_t kHeader = 1000000;

// Records the requests for missing stream headers; `live` is the one transfer still running.
class TestOwner : public StandAloneBufferOwner {
public:
    // Only the transfer stored in live counts as still running. A request for a piece whose
    // requester is any other transfer must not lead to a header fetch.
    bool IsLiveTransfer(CPeerTransfer* transfer) override { return transfer == live; }
    // Records each request instead of sending it, so a test can check who was asked, for which
    // piece and with which timeout.
    void RequestPiece(CPeerTransfer* transfer, uint32_t piece, uint32_t timeout_ms) override {
        requests.push_back({transfer, piece, timeout_ms});
    }
    struct Request {
        CPeerTransfer* transfer;
        uint32_t piece, timeout_ms;
    };
    CPeerTransfer* live = nullptr;
    std::vector<Request> requests;
};

class StreamBufferTest : public ::testing::Test {
protected:
    // The buffer needs its server before it starts. Both are started here, so every test begins
    // with the buffer in BUFFER_WAITING. The server's 5000 matches the timeout the header fetch
    // test expects.
    void SetUp() override {
        fake_engine::Install(1000);
        buffer = std::make_unique<CStreamBuffer>(&owner);
        server = std::make_unique<CStreamServer>(buffer.get());
        buffer->SetStreamServer(server.get());
        server->Start(1, 5000, 15000);
        buffer->Start();
    }
    // The server is reset before the buffer it was built on. Clearing real_time keeps table cases
    // that rerun SetUp from inheriting planted figures.
    void TearDown() override {
        real_time = false;
        server.reset();
        buffer.reset();
    }

    uint32_t Stat(uint32_t offset) { return StatsBlockView(owner.stats.data()).Get32(offset); }
    void SetStat(uint32_t offset, uint32_t value) { StatsBlockView(owner.stats.data()).Put32(offset, value); }
    void SetSourceRange(uint32_t low, uint32_t high) {
        SetStat(kSourceLow, low);
        SetStat(kSourceHigh, high);
    }
    // From now on every tick finds enough stream ready for the play clock to run with real time.
    void ReadyForRealTime() { real_time = true; }
    void Deliver(uint32_t number, uint32_t time_stamp, uint32_t header_id = kHeader) {
        buffer->DeliverPiece(Data(number, time_stamp, header_id));
    }
    // Advances the fake clock first, so OnTimer sees the elapsed time. With real_time set, it then
    // plants 100000 ms ready and 0 % loss, overwriting what the previous tick published, which the
    // play clock takes as enough stream to run at real time.
    void Tick(uint32_t ms = CStreamBuffer::kTickMs) {
        fake_engine::Advance(ms);
        if (real_time) {
            SetStat(kReadyMs, 100000);
            owner.stats[kLossPercent] = 0;
        }
        buffer->OnTimer(nullptr);
    }

    TestOwner owner;
    bool real_time = false;
    std::unique_ptr<CStreamBuffer> buffer;
    std::unique_ptr<CStreamServer> server;
};

// Start works only from BUFFER_IDLE and Stop only from a started state. JumpTo is refused while
// idle. A jump sets the cursor, the target and the published jump piece, and puts the buffer back
// to BUFFER_WAITING.
TEST_F(StreamBufferTest, StartStopAndJumpOnlyFromTheirStates) {
    EXPECT_EQ(buffer->State(), BUFFER_WAITING);
    EXPECT_FALSE(buffer->Start());
    EXPECT_TRUE(buffer->Stop());
    EXPECT_EQ(buffer->State(), BUFFER_IDLE);
    EXPECT_FALSE(buffer->Stop());
    EXPECT_FALSE(buffer->JumpTo(500));
    EXPECT_TRUE(buffer->Start());
    EXPECT_TRUE(buffer->JumpTo(500));
    EXPECT_EQ(buffer->Cursor(), 500u);
    EXPECT_EQ(buffer->Target(), 500u);
    EXPECT_EQ(Stat(kJumpPiece), 500u);
    EXPECT_EQ(buffer->State(), BUFFER_WAITING);
}

// While waiting, the first data piece becomes both cursor and target and switches the buffer to
// BUFFER_PLAYING. This starts one periodic 500 ms timer for the play clock.
TEST_F(StreamBufferTest, TheFirstDataPieceStartsPlayingAtItsOwnNumber) {
    Deliver(kHeader + 7, 123456);
    EXPECT_EQ(buffer->State(), BUFFER_PLAYING);
    EXPECT_EQ(buffer->Cursor(), kHeader + 7);
    EXPECT_EQ(buffer->Target(), kHeader + 7);
    EXPECT_EQ(buffer->PlayedCount(), 1u);  // the cursor piece itself
    EXPECT_EQ(Stat(kPlayedPieces), 1u);
    auto timers = fake_engine::LiveTimers();
    ASSERT_EQ(timers.size(), 1u);
    EXPECT_EQ(timers[0].ms, 500u);
    EXPECT_EQ(timers[0].repeat, 1u);

    // A piece below the cursor while waiting (after a jump) does not start playing.
    buffer->JumpTo(kHeader + 100);
    Deliver(kHeader + 99, 0);
    EXPECT_EQ(buffer->State(), BUFFER_WAITING);
}

// A second copy of a stored number is dropped, so the time stamp stays 0, not 999. A piece built
// from a packet of another kind leaves no index entry, and a null piece changes nothing.
TEST_F(StreamBufferTest, OtherKindsAndDuplicatesAreDestroyed) {
    Deliver(kHeader + 1, 0);
    buffer->DeliverPiece(Data(kHeader + 1, 999, kHeader));
    EXPECT_EQ(buffer->GetPiece(kHeader + 1)->TimeStamp(), 0u);
    buffer->DeliverPiece(FromPacket(Packet(kHeader + 2, 3, U16(0))));
    EXPECT_TRUE(buffer->Index().HasNoEntry(kHeader + 2));
    buffer->DeliverPiece(nullptr);
    EXPECT_EQ(buffer->PlayedCount(), 1u);
}

// A data piece more than 5000 past the cursor empties the buffer and plays from itself. That
// happens only if it also lies above low - 2000 and below high + 4000. For example, with low at
// kHeader + 7002, the piece kHeader + 5002 equals low - 2000 and does not jump.
TEST_F(StreamBufferTest, JumpCheckFarAheadInsideTheSourceRange) {
    struct Case {
        const char* name;
        uint32_t ahead;
        uint32_t source_low, source_high;
        bool jumps;
    } cases[] = {
        {"5000 ahead", 5000, kHeader, kHeader + 20000, false},
        {"5001 ahead", 5001, kHeader, kHeader + 20000, true},
        {"beyond high + 4000", 5001, kHeader, kHeader + 5001 - 4000, false},
        {"just below high + 4000", 5001, kHeader, kHeader + 5003 - 4000, true},
        {"at low - 2000", 5001, kHeader + 5002 + 2000, kHeader + 20000, false},
        {"just above low - 2000", 5001, kHeader + 5001 + 2000, kHeader + 20000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds buffer and server for this case; the fixture's own TearDown still runs once
        // after the loop.
        SetUp();
        SetSourceRange(c.source_low, c.source_high);
        Deliver(kHeader + 1, 0);
        Deliver(kHeader + 2, 40);
        Deliver(kHeader + 1 + c.ahead, 100000);
        if (c.jumps) {
            EXPECT_EQ(buffer->Cursor(), kHeader + 1 + c.ahead);
            EXPECT_EQ(buffer->FirstDataPiece(), kHeader + 1 + c.ahead);  // the buffer was emptied
            EXPECT_EQ(Stat(kJumpPiece), kHeader + 1 + c.ahead);
            EXPECT_EQ(buffer->State(), BUFFER_PLAYING);  // playing again from that piece
        } else {
            EXPECT_EQ(buffer->Cursor(), kHeader + 1);
            EXPECT_EQ(buffer->FirstDataPiece(), kHeader + 1);
        }
        TearDown();
    }
}

// A header piece past the same limits moves the cursor too, but the buffer then waits for a data
// piece instead of playing.
TEST_F(StreamBufferTest, AHeaderPieceFarAheadJumpsToo) {
    SetSourceRange(kHeader, kHeader + 20000);
    Deliver(kHeader + 1, 0);
    buffer->DeliverPiece(Header(kHeader + 6000));
    EXPECT_EQ(buffer->Cursor(), kHeader + 6000);
    EXPECT_EQ(buffer->State(), BUFFER_WAITING);
    EXPECT_TRUE(server->FindHeader(kHeader + 6000));  // kept after the server's restart
}

// A piece numbered above the rest but stamped before the cursor's piece empties the buffer, and
// the buffer plays from that piece.
TEST_F(StreamBufferTest, ALaterPieceStampedEarlierRestartsAtIt) {
    Deliver(kHeader + 1, 50000);
    Deliver(kHeader + 2, 50040);
    Deliver(kHeader + 3, 50080);
    EXPECT_EQ(buffer->Cursor(), kHeader + 1);
    Deliver(kHeader + 10, 10);  // the source restarted its clock
    EXPECT_EQ(buffer->Cursor(), kHeader + 10);
    EXPECT_EQ(buffer->FirstDataPiece(), kHeader + 10);
    EXPECT_EQ(buffer->LastDataPiece(), kHeader + 10);
    // A lower number stamped earlier is just a late piece.
    Deliver(kHeader + 5, 0);
    EXPECT_EQ(buffer->Cursor(), kHeader + 10);
}

// Every later piece is stamped far beyond the clock, so only the contiguous run can move the
// cursor on this tick. A gap of one or two numbers is crossed only when the number just before the
// next data piece is a header the server holds. In these cases, a gap of three is not crossed even
// with all three headers held.
TEST_F(StreamBufferTest, TheContiguousRunPassesOnlyHeaderGaps) {
    const uint32_t c = kHeader + 1;
    struct Case {
        const char* name;
        std::vector<uint32_t> data;     // offsets from the first piece
        std::vector<uint32_t> headers;  // offsets of header pieces the server holds
        uint32_t cursor;
    } cases[] = {
        {"no gap", {0, 1, 2}, {}, 2},
        {"gap of one that is a header", {0, 2}, {1}, 2},
        {"gap of one, no header", {0, 2}, {}, 0},
        {"gap of two, second a header", {0, 3}, {2}, 3},
        {"gap of two, only the first a header", {0, 3}, {1}, 0},
        {"gap of three", {0, 4}, {1, 2, 3}, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        for (uint32_t h : k.headers) server->AddHeader(Header(c + h));
        // Far in the future on the play clock: only the run can move the cursor.
        for (uint32_t d : k.data) Deliver(c + d, d == 0 ? 0 : 1000000);
        Tick();
        EXPECT_EQ(buffer->Cursor(), c + k.cursor);
        TearDown();
    }
}

// An outstanding request does not hold the cursor; c + 2 plays once the clock reaches its stamp of
// 2000. Counting from the first piece's stamp, 1000 + 50000 + 500 ms trailing by 50 s puts the
// clock at 1500. The next 500 ms brings it to 2000, and c and c + 2 make two played pieces.
TEST_F(StreamBufferTest, AMissingPieceIsSkippedOnceThePlayClockReachesTheNext) {
    const uint32_t c = kHeader + 1;
    Deliver(c, 0);
    Deliver(c + 2, 2000);
    buffer->AddPieceRequest(c + 1, nullptr);  // outstanding: passed over, not waited for
    Tick(1000);
    EXPECT_EQ(buffer->Cursor(), c);
    // With less than 50 s ready the clock runs 50 s behind real time.
    fake_engine::Advance(50000);
    Tick(500);
    EXPECT_EQ(buffer->Cursor(), c);
    Tick(500);
    EXPECT_EQ(buffer->Cursor(), c + 2);
    EXPECT_EQ(buffer->PlayedCount(), 2u);
}

// At real time, the clock reaches stamp 2000 after 2000 ms: 1999 is one short, and the next
// millisecond moves the cursor.
TEST_F(StreamBufferTest, WithFiftySecondsReadyThePlayClockRunsWithRealTime) {
    const uint32_t c = kHeader + 1;
    Deliver(c, 0);
    Deliver(c + 2, 2000);
    ReadyForRealTime();
    Tick(1999);
    EXPECT_EQ(buffer->Cursor(), c);
    Tick(1);
    EXPECT_EQ(buffer->Cursor(), c + 2);
}

// With no later data piece for the clock to reach, the cursor stays put even after 100 s.
TEST_F(StreamBufferTest, OneDataPieceOnlyDoesNotAdvance) {
    Deliver(kHeader + 1, 0);
    ReadyForRealTime();
    Tick(100000);
    EXPECT_EQ(buffer->Cursor(), kHeader + 1);
}

// At clock 90000, only c, stamped 0, is more than 70000 behind. c + 2 at exactly 20000 stays, so
// the limit is strict. The requested numbers c - 5 and c + 1 survive although c - 5 lies below
// every piece.
TEST_F(StreamBufferTest, EvictsOnlyDataPiecesMoreThanSeventySecondsBehindThePlayClock) {
    const uint32_t c = kHeader + 10;
    buffer->AddPieceRequest(c - 5, nullptr);
    Deliver(c, 0);
    buffer->AddPieceRequest(c + 1, nullptr);
    for (uint32_t k = 2; k <= 8; ++k) Deliver(c + k, k * 10000);
    ReadyForRealTime();
    Tick(70000);  // clock at 70000: everything up to c + 7 is due, nothing is 70 s old yet
    EXPECT_EQ(buffer->Cursor(), c + 7);
    EXPECT_TRUE(buffer->GetPiece(c));
    const uint32_t played = buffer->PlayedCount();

    Tick(20000);  // clock at 90000: keep from 20000 on
    EXPECT_EQ(buffer->GetPiece(c), nullptr);
    EXPECT_EQ(buffer->GetPiece(c + 2)->TimeStamp(), 20000u);
    EXPECT_FALSE(buffer->Index().HasNoEntry(c - 5));  // requests are never evicted
    EXPECT_FALSE(buffer->Index().HasNoEntry(c + 1));
    EXPECT_EQ(buffer->PlayedCount(), played - 1 + 1);  // one erased, the cursor moved on by one
    EXPECT_EQ(buffer->Cursor(), c + 8);
}

// Two played pieces over a span of 2 would mean no loss, but the span is raised to 10, so (10 - 2)
// * 100 / 10 gives 80.
TEST_F(StreamBufferTest, LossFigureRaisesShortSpansToTen) {
    Deliver(kHeader + 1, 0);
    Deliver(kHeader + 2, 1000000);
    Tick();
    ASSERT_EQ(buffer->Cursor(), kHeader + 2);
    ASSERT_EQ(buffer->PlayedCount(), 2u);
    EXPECT_EQ(owner.stats[kLossPercent], 80);
}

// Stamps 100 apart put c + 18 at 1800, due within the 2000 ms tick. The nine missing numbers have
// no requests and are skipped.
TEST_F(StreamBufferTest, LossFigureCountsTheSkippedPieces) {
    const uint32_t c = kHeader + 1;
    Deliver(c, 0);
    for (uint32_t k = 2; k < 20; k += 2) Deliver(c + k, k * 100);  // every other piece missing
    ReadyForRealTime();
    Tick(2000);
    ASSERT_EQ(buffer->Cursor(), c + 18);
    // span 19, 10 played
    EXPECT_EQ(owner.stats[kLossPercent], (19 - 10) * 100 / 19);
}

// The five pieces are contiguous, so the run takes the cursor to c + 4 on this tick whatever the
// clock says. The tick writes 0 over the 77 planted at kZeroWord. kReadyMs, planted as 100000
// before the tick, reads the buffer's own 4000 after it. Stop then clears the position and window
// figures.
TEST_F(StreamBufferTest, PublishesItsFiguresEveryTick) {
    const uint32_t c = kHeader + 1;
    for (uint32_t k = 0; k < 5; ++k) Deliver(c + k, k * 1000);
    SetStat(kZeroWord, 77);
    ReadyForRealTime();
    Tick(2500);
    EXPECT_EQ(buffer->Cursor(), c + 4);
    EXPECT_EQ(Stat(kFirstHeld), c);
    EXPECT_EQ(Stat(kLastHeld), c + 4);
    EXPECT_EQ(Stat(kBufferFirst), c);
    EXPECT_EQ(Stat(kBufferLast), c + 4);
    EXPECT_EQ(Stat(kCursor), c + 4);
    EXPECT_EQ(Stat(kTargetPiece), buffer->Target());
    EXPECT_EQ(Stat(kZeroWord), 0u);
    EXPECT_EQ(Stat(kPlayedPieces), 5u);
    EXPECT_EQ(Stat(kReadyMs), 4000u);
    // Less than 70 s between first and cursor: the estimate's window.
    EXPECT_EQ(Stat(kWindowLength), buffer->Target() - c + 1);
    EXPECT_EQ(Stat(kWindowCount), 5u);
    ASSERT_EQ(owner.stats[kLossPercent], 50);  // 5 of the minimum span of 10
    EXPECT_EQ(buffer->ReadyTime(), 2000);

    buffer->Stop();
    for (uint32_t offset : {kBufferFirst, kBufferLast, kCursor, kPlayedPieces, kWindowLength, kWindowCount})
        EXPECT_EQ(Stat(offset), 0u) << offset;
}

// Until the cursor is 70 s past the first piece, the window runs from the first piece to the
// target. Once c + 4 at 70000 plays, it covers the 5 numbers c to c + 4 and counts the played
// pieces.
TEST_F(StreamBufferTest, WindowFiguresOnceSeventySecondsArePlayed) {
    const uint32_t c = kHeader + 1;
    Deliver(c, 0);
    Deliver(c + 2, 69000);
    Deliver(c + 4, 70000);
    ReadyForRealTime();
    Tick(69500);
    EXPECT_EQ(buffer->Cursor(), c + 2);
    EXPECT_EQ(Stat(kWindowCount), static_cast<uint32_t>(buffer->ReadyCount()));
    EXPECT_EQ(Stat(kWindowLength), buffer->Target() - c + 1);
    Tick(500);
    ASSERT_EQ(buffer->Cursor(), c + 4);
    EXPECT_EQ(Stat(kWindowLength), 5u);
    EXPECT_EQ(Stat(kWindowCount), buffer->PlayedCount());
}

// In the interpolated case, 70000 lies a quarter of the way from 10 at 60000 to 30 at 100000,
// giving 10 + 20 / 4 = 15. In the long case, 200000 * 70000 / 100000 = 140000, though the product
// 14000000000 does not fit in 32 bits.
TEST_F(StreamBufferTest, TargetEstimate) {
    const uint32_t c = kHeader + 1;
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> pieces;  // offset, time stamp
        uint32_t target;
    } cases[] = {
        {"all within 70 s", {{0, 0}, {5, 30000}}, 5},
        {"next piece beyond 70 s", {{0, 0}, {7, 70000}, {8, 80000}}, 8},
        {"interpolated", {{0, 0}, {10, 60000}, {30, 100000}}, 15},
        {"a long span does not overflow", {{0, 0}, {200000, 100000}}, 140000},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        SetUp();
        for (auto [offset, time_stamp] : k.pieces) Deliver(c + offset, time_stamp);
        Tick(1);
        EXPECT_EQ(buffer->Target(), c + k.target);
        TearDown();
    }
}

// A header piece goes to the server, not the index. It clears only a request for its own number,
// and GetPiece then returns the server's copy.
TEST_F(StreamBufferTest, HeaderPiecesGoToTheServerAndRemoveOnlyARequest) {
    Deliver(kHeader + 1, 0);
    buffer->AddPieceRequest(kHeader, nullptr);
    buffer->DeliverPiece(Header(kHeader));
    EXPECT_TRUE(buffer->Index().HasNoEntry(kHeader));
    EXPECT_TRUE(server->FindHeader(kHeader));
    EXPECT_EQ(buffer->GetPiece(kHeader), server->FindHeader(kHeader));

    // A header numbered like a stored data piece leaves the data piece alone.
    Deliver(kHeader + 2, 40);
    buffer->DeliverPiece(Header(kHeader + 2));
    ASSERT_TRUE(buffer->GetPiece(kHeader + 2));
    EXPECT_TRUE(buffer->GetPiece(kHeader + 2)->IsData());
}

// Only the delivery of kHeader + 1 asks for the missing header. kHeader + 2's requester is gone,
// kHeader + 3 had no requester, and by kHeader + 4 the server holds the header, which leaves
// exactly one request.
TEST_F(StreamBufferTest, AMissingHeaderIsFetchedFromTheLiveRequester) {
    auto* live = reinterpret_cast<CPeerTransfer*>(0x2000);
    auto* gone = reinterpret_cast<CPeerTransfer*>(0x3000);
    owner.live = live;
    buffer->AddPieceRequest(kHeader + 1, live);
    buffer->AddPieceRequest(kHeader + 2, gone);
    buffer->AddPieceRequest(kHeader + 4, live);
    Deliver(kHeader + 1, 0);
    Deliver(kHeader + 2, 40);
    Deliver(kHeader + 3, 80);  // never requested
    server->AddHeader(Header(kHeader));
    Deliver(kHeader + 4, 120);  // the header is here now
    ASSERT_EQ(owner.requests.size(), 1u);
    EXPECT_EQ(owner.requests[0].transfer, live);
    EXPECT_EQ(owner.requests[0].piece, kHeader);
    EXPECT_EQ(owner.requests[0].timeout_ms, 5000u);
}

// A number is wanted only past the cursor and while the index has no entry for it. A request fills
// that entry, so a second request fails; number 0 is refused, and a data piece cannot be removed
// as a request. DataPieceAtOrAfter returns 0 when nothing lies at or beyond the number.
TEST_F(StreamBufferTest, PiecesWantedAndRequests) {
    Deliver(kHeader + 5, 0);
    EXPECT_FALSE(buffer->IsPieceWanted(kHeader + 5));
    EXPECT_FALSE(buffer->IsPieceWanted(kHeader + 4));  // behind the cursor
    EXPECT_TRUE(buffer->IsPieceWanted(kHeader + 6));
    EXPECT_TRUE(buffer->AddPieceRequest(kHeader + 6, nullptr));
    EXPECT_FALSE(buffer->IsPieceWanted(kHeader + 6));
    EXPECT_FALSE(buffer->AddPieceRequest(kHeader + 6, nullptr));
    EXPECT_FALSE(buffer->AddPieceRequest(0, nullptr));
    EXPECT_TRUE(buffer->RemovePieceRequest(kHeader + 6));
    EXPECT_FALSE(buffer->RemovePieceRequest(kHeader + 5));
    EXPECT_EQ(buffer->DataPieceAtOrAfter(kHeader + 5), kHeader + 5);
    EXPECT_EQ(buffer->DataPieceAtOrAfter(kHeader + 1), kHeader + 5);
    EXPECT_EQ(buffer->DataPieceAtOrAfter(kHeader + 6), 0u);
}

// The clock starts at the first piece's stamp, 100000, so after 1000 ms it is at 101000. kHeader +
// 11 at 100040 plays, while kHeader + 3, stamped 0, falls more than 70000 behind and takes its
// played count with it.
TEST_F(StreamBufferTest, ErasingAPlayedPieceLowersThePlayedCount) {
    // A late piece behind the cursor counts as played; evicting it takes it back.
    Deliver(kHeader + 10, 100000);
    Deliver(kHeader + 3, 0);
    EXPECT_EQ(buffer->PlayedCount(), 2u);
    ReadyForRealTime();
    Deliver(kHeader + 11, 100040);
    Tick(1000);                            // keep from 31000 on
    EXPECT_EQ(buffer->PlayedCount(), 2u);  // + 11 played, + 3 evicted
    EXPECT_TRUE(buffer->GetPiece(kHeader + 10));
    EXPECT_EQ(buffer->GetPiece(kHeader + 3), nullptr);
}

// The map starts at the first held piece, one bit per number, highest bit first, and stops before
// the last. lo and lo + 1 set 0x80 and 0x40, the request at lo + 3 sets nothing, and lo + 7 sets
// 0x01. The nine numbers before lo + 9 need two bytes. The eight status bytes are copied from
// kOwnStatus.
TEST_F(StreamBufferTest, AvailabilityPacketMapsHeldPiecesUpToButNotIncludingTheLast) {
    const uint32_t lo = kHeader + 1;
    for (uint32_t k = 0; k < 8; ++k) owner.stats[kOwnStatus + k] = static_cast<uint8_t>(k + 1);
    Deliver(lo, 0);
    Deliver(lo + 1, 40);
    buffer->AddPieceRequest(lo + 3, nullptr);
    Deliver(lo + 7, 280);
    Deliver(lo + 9, 360);
    CTransferPacket packet = buffer->BuildAvailabilityPacket();
    ASSERT_EQ(packet.Length(), kAvailabilityMinimum + 2);
    const uint8_t* p = packet.Data();
    EXPECT_EQ(p[2], 'D');
    EXPECT_EQ(std::vector<uint8_t>(p + kAvailabilityStatusOffset, p + kAvailabilityStatusOffset + 8),
              std::vector<uint8_t>(owner.stats.begin() + kOwnStatus, owner.stats.begin() + kOwnStatus + 8));
    EXPECT_EQ(ReadU16(p + kAvailabilityByteCountOffset), 2);
    EXPECT_EQ(ReadU32(p + kAvailabilityFirstPieceOffset), lo);
    EXPECT_EQ(p[kAvailabilityBitsOffset], 0x80 | 0x40 | 0x01);
    EXPECT_EQ(p[kAvailabilityBitsOffset + 1], 0);  // the last piece is not in the map
}

// One piece gives a map of zero numbers, so only the fixed part is sent. A piece 10000000 further
// on would need 1250000 bytes, but the 16-bit byte count caps at 65535, with only the first
// piece's bit set.
TEST_F(StreamBufferTest, AvailabilityPacketOfOnePieceIsEmptyAndAFarPieceCannotOverflowIt) {
    Deliver(kHeader + 1, 0);
    EXPECT_EQ(buffer->BuildAvailabilityPacket().Length(), kAvailabilityMinimum);
    Deliver(kHeader + 1 + 10000000, 0);
    CTransferPacket packet = buffer->BuildAvailabilityPacket();
    ASSERT_EQ(packet.Length(), kAvailabilityMinimum + 65535);
    EXPECT_EQ(ReadU16(packet.Data() + kAvailabilityByteCountOffset), 65535);
    EXPECT_EQ(packet.Data()[kAvailabilityBitsOffset], 0x80);
}

}  // namespace
