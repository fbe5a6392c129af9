// A stream buffer and stream server over the stand-in engine, with helpers to feed pieces,
// connect players and read what each player was sent.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "fake_engine.h"
#include "message_ids.h"
#include "piece_builder.h"
#include "pieces/stream_buffer.h"
#include "serving/http_stream_session.h"
#include "serving/stream_server.h"
#include "session/stats_block.h"
#include "stand_alone_buffer_owner.h"

namespace stream_fixture {

// Default number of the header piece; data pieces in the tests are numbered from it, as kHeader +
// 1 onward, and name it as their header.
constexpr uint32_t kHeader = 1000000;

class StreamFixture : public ::testing::Test {
protected:
    // The fake engine is installed first so that the buffer and server get their sockets and
    // timers from it; the buffer must know its server before either is started.
    void SetUp() override {
        fake_engine::Install(5000);
        buffer = std::make_unique<CStreamBuffer>(&owner);
        server = std::make_unique<CStreamServer>(buffer.get());
        listener_id = fake_engine::Get().next_socket - 1;  // the listener took the first socket
        buffer->SetStreamServer(server.get());
        // The 5000 and 15000 match what the tests expect: a start five seconds into the buffer and
        // a fifteen-second lead.
        server->Start(1, 5000, 15000);
        buffer->Start();
    }
    // The server was built with a pointer to the buffer, so it goes first. Resetting an empty
    // unique_ptr does nothing, so a second TearDown after a manual one is harmless.
    void TearDown() override {
        server.reset();
        buffer.reset();
    }

    // Stat reads a 32-bit stats field through StatsBlockView; Stat16 reads a raw 16-bit value at
    // the same kind of offset.
    uint32_t Stat(uint32_t offset) { return StatsBlockView(owner.stats.data()).Get32(offset); }
    uint16_t Stat16(uint32_t offset) { return ReadU16(owner.stats.data() + offset); }

    // The header defaults to number kHeader, which is also the default header_id of data pieces,
    // so they belong to it unless a test says otherwise.
    void AddHeader(uint16_t type, const std::string& data, const std::string& prefix = "", uint32_t number = kHeader) {
        buffer->DeliverPiece(piece_builder::Header(number, type, data, prefix));
    }
    // Each piece's payload is its own number in angle brackets, for example "<1000007>", so a
    // concatenation shows exactly which pieces arrived and in what order.
    static std::string PieceData(uint32_t number) { return "<" + std::to_string(number) + ">"; }
    // Data pieces first .. first + count - 1, time stamps step_ms apart from first_time_stamp,
    // then one buffer tick that moves the cursor over them.
    void AddPieces(uint32_t first, uint32_t count, uint32_t step_ms, uint32_t first_time_stamp = 0,
                   uint32_t header_id = kHeader) {
        for (uint32_t k = 0; k < count; ++k)
            buffer->DeliverPiece(
                piece_builder::Data(first + k, first_time_stamp + k * step_ms, header_id, PieceData(first + k)));
        buffer->OnTimer(nullptr);
    }
    void AddPiece(uint32_t number, uint32_t time_stamp, const std::string& data, uint32_t header_id = kHeader) {
        buffer->DeliverPiece(piece_builder::Data(number, time_stamp, header_id, data));
    }
    CHttpStreamSession* Session() { return server->Session(); }

    // A player connects through the listener; returns its socket id.
    int Connect() {
        // The accept message makes the listener attach a handler to the new socket; Handler later
        // reads that handler back from the fake engine's socket table.
        const int id = fake_engine::detail::NewSocket();
        FrameworkMessage accept = fake_engine::Message(MSG_NET_ACCEPT, static_cast<uint32_t>(id));
        ListenerObject()->OnMessage(&accept);
        return id;
    }
    void Request(int id) {
        // Static, so the bytes outlive the message that carries their address; the length excludes
        // the terminating NUL.
        static char request[] = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
        FrameworkMessage data = fake_engine::Message(
            MSG_STREAM_DATA, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(request)), sizeof(request) - 1);
        Handler(id)->OnMessage(&data);
    }
    void Closed(int id) {
        FrameworkMessage closed = fake_engine::Message(MSG_STREAM_CLOSED, 0);
        Handler(id)->OnMessage(&closed);
    }
    int ConnectAndRequest() {
        const int id = Connect();
        Request(id);
        return id;
    }
    CMessageObject* Handler(int id) { return static_cast<CMessageObject*>(fake_engine::Get().sockets[id].handler); }
    CMessageObject* ListenerObject() { return Handler(listener_id); }
    fake_engine::Socket& Player(int id) { return fake_engine::Get().sockets[id]; }
    std::string& Sent(int id) { return Player(id).sent; }
    // What a player got after the header.
    std::string Stream(int id, size_t header_bytes) {
        const std::string& sent = Sent(id);
        return sent.size() > header_bytes ? sent.substr(header_bytes) : std::string();
    }
    // Both ends are included; for example Pieces(kHeader + 7, kHeader + 9) is
    // "<1000007><1000008><1000009>". If first is greater than last, the result is empty.
    static std::string Pieces(uint32_t first, uint32_t last) {
        std::string all;
        for (uint32_t n = first; n <= last; ++n) all += PieceData(n);
        return all;
    }

    // Declared before buffer and server, so it is destroyed after both.
    StandAloneBufferOwner owner;
    int listener_id = -1;
    std::unique_ptr<CStreamBuffer> buffer;
    std::unique_ptr<CStreamServer> server;
};

}  // namespace stream_fixture
