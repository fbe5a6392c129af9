/*
 * Holds the stream's data pieces in an index keyed by piece number and moves a play cursor through
 * them. The buffer is idle until Start. Start or JumpTo leaves it waiting, and the first data
 * piece at or past the cursor starts playing and anchors a play clock. While playing, each timer
 * tick advances the cursor over pieces in a row or due on the play clock, tells the stream server
 * the new range, evicts data pieces that have fallen too far behind, and writes cursor, target,
 * loss and window figures into the shared stats block. Header pieces go to the server instead of
 * the index, and outstanding requests share the index with stored pieces.
 */
#include "pieces/stream_buffer.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine_tick.h"
#include "packets/transfer_packets.h"
#include "pieces/stream_buffer_owner.h"
#include "serving/stream_server.h"
#include "session/stats_block.h"

using namespace stats_block;

namespace {

// The play clock runs behind real time while less than this much stream is ready.
constexpr uint32_t kFullReadyMs = 50000;
// Floor for the span PublishLoss divides by: first 100 and cursor 102 give span 10 rather than 3,
// so 2 played pieces read as 80% loss.
constexpr uint32_t kMinimumLossSpan = 10;

}  // namespace

CStreamBuffer::CStreamBuffer(CStreamBufferOwner* owner)
    : m_state(BUFFER_IDLE),
      m_owner(owner),
      m_server(nullptr),
      m_played(0),
      m_ready(0),
      m_cursor(0),
      m_target(0),
      m_start_tick(0),
      m_start_time_stamp(0),
      m_stats(owner ? owner->StatsBlock() : nullptr) {
    // Both the waiting and the playing states are left through Reset, which stops this timer.
    m_timer.SetOwner(this);
}

CStreamBuffer::~CStreamBuffer() {
    // Stop does nothing when idle, so the timer and index are cleared again for that case.
    Stop();
    m_timer.Stop();
    m_index.Clear();
}

bool CStreamBuffer::Start() {
    if (m_state != BUFFER_IDLE) return false;
    Reset();
    m_state = BUFFER_WAITING;
    return true;
}

bool CStreamBuffer::Stop() {
    if (m_state == BUFFER_IDLE) return false;
    Reset();
    m_state = BUFFER_IDLE;
    return true;
}

bool CStreamBuffer::JumpTo(uint32_t number) {
    if (m_state == BUFFER_IDLE) return false;
    Reset();
    // Start resets the cursor to 0 and accepts any first data piece. After a jump, only a data
    // piece numbered at or above the jump target starts playing.
    m_cursor = m_target = number;
    // Written after Reset, which zeroes kJumpPiece.
    StatsBlockView(m_stats).Put32(kJumpPiece, number);
    m_state = BUFFER_WAITING;
    if (m_server) {
        // The players restart with the stream: the headers come again with the data pieces.
        m_server->Stop();
        m_server->Reset();
    }
    return true;
}

void CStreamBuffer::Reset() {
    m_index.Clear();
    m_played = 0;
    m_timer.Stop();
    m_cursor = m_target = 0;
    m_start_tick = m_start_time_stamp = 0;
    // Zeroes the buffer's figures in the stats block; the source range and ready time are not
    // among them.
    for (uint32_t offset : {kBufferFirst, kBufferLast, kCursor, kJumpPiece, kPlayedPieces, kWindowLength, kWindowCount})
        StatsBlockView(m_stats).Put32(offset, 0);
}

void CStreamBuffer::DeliverPiece(std::unique_ptr<CPiece> piece) {
    if (!piece) return;
    if (piece->IsHeader()) {
        // Checked before storing, since a jump's Reset clears the index and would drop the new
        // piece.
        CheckJump(*piece);
        AcceptHeaderPiece(std::move(piece));
    } else if (piece->IsData()) {
        CheckJump(*piece);
        // Runs before insertion so that the starting piece, now at the cursor, is counted as
        // played.
        StartPlaying(*piece);
        InsertDataPiece(std::move(piece));
    }
    // Any other kind is destroyed on return.
}

void CStreamBuffer::CheckJump(const CPiece& piece) {
    const uint32_t n = piece.Number();
    const uint32_t source_low = StatsBlockView(m_stats).Get32(kSourceLow);
    const uint32_t source_high = StatsBlockView(m_stats).Get32(kSourceHigh);
    // A jump needs a piece more than kJumpAhead past the cursor and near the source's announced
    // range: with source_low 5000 and source_high 6000, n must lie between 3000 and 10000
    // exclusive.
    if (n > m_cursor + kJumpAhead && n < source_high + 4000 && n + 2000 > source_low) JumpTo(n);
    if (!piece.IsData()) return;
    // A later number stamped earlier than the cursor piece: the source restarted its clock.
    const CPiece* current = GetPiece(m_cursor);
    if (current && n > current->Number() && piece.TimeStamp() < current->TimeStamp()) JumpTo(n);
}

void CStreamBuffer::StartPlaying(const CPiece& piece) {
    // Only the waiting state starts playing.
    if (m_state != BUFFER_WAITING || piece.Number() < m_cursor) return;
    m_state = BUFFER_PLAYING;
    m_timer.Stop();
    // Restarted, so the first tick comes a full kTickMs after play starts.
    m_timer.Start(kTickMs);
    m_cursor = m_target = piece.Number();
    // Start tick and start time stamp anchor PlayClock and Evict.
    m_start_tick = EngineTick();
    m_start_time_stamp = piece.TimeStamp();
}

void CStreamBuffer::InsertDataPiece(std::unique_ptr<CPiece> piece) {
    const uint32_t n = piece->Number();
    const uint32_t header_id = piece->HeaderId();
    PieceEntry* entry = m_index.Find(n);
    // The request entry is read before Insert, which may replace it. If the server lacks this
    // piece's header, the same live transfer is asked for the header piece by its number.
    if (m_server && !m_server->FindHeader(header_id) && entry && entry->requester && m_owner &&
        m_owner->IsLiveTransfer(entry->requester))
        m_owner->RequestPiece(entry->requester, header_id, kHeaderFetchTimeoutMs);
    // A piece landing at or behind the cursor fills a gap already passed, so it counts as played.
    if (m_index.Insert(std::move(piece)) && n <= m_cursor) CountPlayed();
}

void CStreamBuffer::AcceptHeaderPiece(std::unique_ptr<CPiece> piece) {
    const uint32_t n = piece->Number();
    if (m_server) m_server->AddHeader(std::move(piece));
    // Only an outstanding request for this number goes: a data piece stored under the same
    // number is the stream's, not the header's.
    m_index.RemoveRequest(n);
}

void CStreamBuffer::EraseEntry(uint32_t number) {
    // Keeps m_played matched to the played pieces still held; PublishLoss divides by that span.
    if (m_index.Erase(number) && number < m_cursor && m_played > 0) --m_played;
}

void CStreamBuffer::CountPlayed() {
    ++m_played;
    StatsBlockView(m_stats).Increment32(kPlayedPieces);
}

CPiece* CStreamBuffer::GetPiece(uint32_t number) const {
    // Data pieces take precedence; a number without one may still name a header the server holds.
    if (CPiece* piece = m_index.FindDataPiece(number)) return piece;
    return m_server ? m_server->FindHeader(number) : nullptr;
}

uint32_t CStreamBuffer::DataPieceAtOrAfter(uint32_t number) const {
    // 0 means no data piece at or after the number, as Advance expects.
    return m_index.FindDataPiece(number) ? number : m_index.NextDataPiece(number);
}

bool CStreamBuffer::IsPieceWanted(uint32_t number) const {
    // Only numbers past the cursor with neither a piece nor a request are wanted.
    return number > m_cursor && m_index.HasNoEntry(number);
}

bool CStreamBuffer::AddPieceRequest(uint32_t number, CPeerTransfer* requester) {
    return m_index.AddRequest(number, requester);
}

// Scales the published ready time by the part of the stream not lost: 40000 ms at 25% loss gives
// 30000 ms.
int64_t CStreamBuffer::ReadyTime() const {
    const uint32_t loss = std::min<uint32_t>(StatsBlockView(m_stats).Get8(kLossPercent), 100);
    return static_cast<int64_t>((100.0 - loss) * StatsBlockView(m_stats).Get32(kReadyMs) * 0.01);
}

void CStreamBuffer::OnTimer(CCoreTimer*) {
    if (m_state != BUFFER_PLAYING) return;
    // The server hears only about a cursor that moved, with the range from the first held data
    // piece to the cursor.
    if (Advance() && m_server) m_server->NewPieces(FirstDataPiece(), m_cursor);
    Evict();
    PublishFigures();
}

// Runs at real time once at least kFullReadyMs of stream is ready. Otherwise it is held back by
// the shortfall: 20000 ms elapsed with 30000 ms ready gives 20000 - 20000 = 0, so the clock stays
// at the start time stamp.
uint32_t CStreamBuffer::PlayClock() const {
    int64_t elapsed = TickElapsed(EngineTick(), m_start_tick);
    const uint32_t ready = static_cast<uint32_t>(ReadyTime());
    if (ready < kFullReadyMs) elapsed += static_cast<int64_t>(ready) - kFullReadyMs;
    if (elapsed < 0) elapsed = 0;
    return m_start_time_stamp + static_cast<uint32_t>(elapsed);
}

bool CStreamBuffer::Advance() {
    const uint32_t first = FirstDataPiece();
    // Also true for an empty index, where both ends are 0.
    if (first == LastDataPiece()) return false;
    const uint32_t b = DataPieceAtOrAfter(first);
    if (b == 0) {
        m_target = 0;
        return false;
    }
    const uint32_t first_time_stamp = m_index.FindDataPiece(b)->TimeStamp();
    const uint32_t old_cursor = m_cursor;
    const uint32_t play_clock = PlayClock();

    auto& entries = m_index.AllEntries();
    auto q = entries.find(m_cursor);
    if (q == entries.end()) q = entries.find(first);

    // Pieces present in a row (a gap may only be a stream header the server holds).
    for (; q != entries.end() && q->second.piece; ++q) {
        // Steps of up to 3 are allowed, but a step of 2 or 3 passes only when the piece just after
        // the cursor is a header the server holds. From cursor 10, pieces 11 and 13 with header 12
        // on the server move the cursor to 13.
        const int32_t k = static_cast<int32_t>(q->first - m_cursor);
        if (k < 0 || k > 3) break;
        if (k >= 2 && !(m_server && m_server->FindHeader(m_cursor + k - 1))) break;
        if (k > 0) CountPlayed();
        m_cursor = q->first;
    }
    // Then every later piece whose time has come on the play clock; missing ones are skipped.
    for (; q != entries.end(); ++q) {
        // Request-only entries and pieces behind the cursor are skipped, so missing pieces are
        // passed over once later ones are due.
        if (!q->second.piece || q->first <= m_cursor) continue;
        if (play_clock < q->second.piece->TimeStamp()) break;
        CountPlayed();
        m_cursor = q->first;
    }

    EstimateTarget(b, first_time_stamp);
    return old_cursor < m_cursor;
}

// Counts in m_ready the data pieces from b stamped within kKeepBehindMs of d. The target is the
// first piece beyond that, or a point between it and the last piece within. With v = 100 at o =
// 69000, t = 110 at u = 71000 and d + kKeepBehindMs = 70000, the target is 100 + 1000 * 10 / 2000
// = 105.
void CStreamBuffer::EstimateTarget(uint32_t b, uint32_t d) {
    const uint32_t m = LastDataPiece();
    m_ready = 0;
    uint32_t v = b, t = b, o = d, u = d;
    while (b != 0 && b <= m) {
        const uint32_t time_stamp = m_index.FindDataPiece(b)->TimeStamp();
        if (time_stamp > d + kKeepBehindMs) {
            t = b;
            u = time_stamp;
            break;
        }
        ++m_ready;
        v = t = b;
        o = u = time_stamp;
        b = NextDataPiece(b);
    }
    // Taken as is when no piece lies beyond the span (t equals v) or the two are neighbours.
    if (t - v == 1 || t <= v) {
        m_target = t;
        return;
    }
    // Interpolate where 70 s of stream from the first piece end; 64-bit, as the product of a
    // long span and a time difference does not fit 32 bits.
    const uint64_t span_ms = static_cast<uint32_t>(d + kKeepBehindMs - o);
    // Pieces with equal or falling stamps get a divisor of 10 instead of 0.
    const uint64_t divisor = u > o ? u - o : 10;
    const uint64_t estimate = v + span_ms * (t - v) / divisor;
    m_target = static_cast<uint32_t>(std::min<uint64_t>(estimate, 0xFFFFFFFFu));
}

void CStreamBuffer::Evict() {
    if (m_state != BUFFER_PLAYING) return;
    // Measured on real time since play started, not on the play clock, so a held-back clock does
    // not keep more pieces.
    const int64_t oldest_kept =
        static_cast<int64_t>(m_start_time_stamp) + TickElapsed(EngineTick(), m_start_tick) - kKeepBehindMs;
    if (oldest_kept <= 0) return;
    auto& entries = m_index.AllEntries();
    auto cursor_entry = entries.find(m_cursor);
    if (cursor_entry == entries.end()) return;
    std::vector<uint32_t> expired;
    // Numbers are collected first, since erasing while iterating would invalidate the iterator.
    for (auto it = entries.begin(); it != cursor_entry; ++it) {
        const CPiece* piece = it->second.piece.get();
        if (!piece || !piece->IsData()) continue;  // outstanding requests stay
        // Stops at the first data piece still young enough; later ones are not examined.
        if (piece->TimeStamp() >= oldest_kept) break;
        expired.push_back(it->first);
    }
    for (uint32_t number : expired) EraseEntry(number);
}

void CStreamBuffer::PublishFigures() {
    const uint32_t first = FirstDataPiece();
    const uint32_t last = LastDataPiece();
    StatsBlockView(m_stats).Put32(kFirstHeld, first);
    StatsBlockView(m_stats).Put32(kLastHeld, last);
    PublishLoss(first);
    PublishWindow(first);
    StatsBlockView(m_stats).Put32(kBufferFirst, first);
    StatsBlockView(m_stats).Put32(kBufferLast, last);
    StatsBlockView(m_stats).Put32(kCursor, m_cursor);
    StatsBlockView(m_stats).Put32(kTargetPiece, m_target);
    StatsBlockView(m_stats).Put32(kZeroWord, 0);
    PublishReadySpan(first);
}

void CStreamBuffer::PublishLoss(uint32_t first) {
    // Percentage of the span from the first held piece to the cursor that was not played: first
    // 100, cursor 199 and 90 played give 10.
    const uint32_t span = std::max(m_cursor - first + 1, kMinimumLossSpan);
    const uint64_t loss = span > m_played ? static_cast<uint64_t>(span - m_played) * 100 / span : 0;
    StatsBlockView(m_stats).Put8(kLossPercent, static_cast<uint8_t>(loss));
}

void CStreamBuffer::PublishWindow(uint32_t first) {
    const CPiece* first_piece = m_index.FindDataPiece(first);
    const CPiece* cursor_piece = m_index.FindDataPiece(m_cursor);
    // Without both pieces, a window of length 10 with count 0 is published.
    if (!first_piece || !cursor_piece) {
        StatsBlockView(m_stats).Put32(kWindowCount, 0);
        StatsBlockView(m_stats).Put32(kWindowLength, 10);
    } else if (cursor_piece->TimeStamp() - first_piece->TimeStamp() >= kKeepBehindMs) {
        StatsBlockView(m_stats).Put32(kWindowCount, m_played);
        StatsBlockView(m_stats).Put32(kWindowLength, m_cursor - first + 1);
    } else {
        StatsBlockView(m_stats).Put32(kWindowLength, m_target - first + 1);
        StatsBlockView(m_stats).Put32(kWindowCount, static_cast<uint32_t>(m_ready));
    }
}

// Only the first data piece at or after the cursor is examined. kReadyMs keeps its old value
// unless that piece is stamped later than the first held piece.
void CStreamBuffer::PublishReadySpan(uint32_t first) {
    const CPiece* first_piece = m_index.FindDataPiece(first);
    if (!first_piece) return;
    const auto& entries = m_index.AllEntries();
    for (auto it = entries.lower_bound(m_cursor); it != entries.end(); ++it) {
        const CPiece* piece = it->second.piece.get();
        if (!piece || !piece->IsData()) continue;
        if (piece->TimeStamp() > first_piece->TimeStamp())
            StatsBlockView(m_stats).Put32(kReadyMs, piece->TimeStamp() - first_piece->TimeStamp());
        return;
    }
}

CTransferPacket CStreamBuffer::BuildAvailabilityPacket() const {
    const uint32_t first = FirstDataPiece();
    const uint32_t last = LastDataPiece();
    // The map ends before the last piece, as peers read it; and a far-away last piece cannot
    // make it larger than its count can state.
    const uint32_t byte_count = AvailabilityByteCount(first, last);
    const StatusRecord status = m_stats ? ReadStatusRecord(m_stats + kOwnStatus) : StatusRecord{};
    CTransferPacket packet = ::BuildAvailabilityPacket(status, first, nullptr, byte_count);
    uint8_t* bits = AvailabilityBits(packet);
    if (!bits) return packet;
    const auto& entries = m_index.AllEntries();
    // Bit i stands for piece first + i; entries holding only a request are not marked.
    for (auto it = entries.lower_bound(first); it != entries.end() && it->first < last; ++it)
        if (it->second.piece) MarkAvailable(bits, byte_count, it->first - first);
    return packet;
}
