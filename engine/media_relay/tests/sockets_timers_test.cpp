/*
 * Checks the timer and socket wrappers against the engine that fake_engine::Install puts in place.
 * The fake records every timer set, port bound, connect address, byte sent and buffer freed, and
 * each test reads those records back. It does so after calling Start, Stop, Open, Connect or Send,
 * or after handing a FrameworkMessage to OnMessage. RecordingOwner shows what a timer's owner is
 * told on expiry, and in which timer state. RecordingSink shows which socket events reach the
 * sink, including a sink that deletes the socket from inside its own handler. Both fixtures call
 * Install in SetUp, before any timer or socket is built.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "fake_engine.h"
#include "io/core_timer.h"
#include "io/listen_socket.h"
#include "io/tcp_socket.h"
#include "message_ids.h"
#include "serving/stream_socket.h"

namespace {

using fake_engine::Message;

// Counts expiries and notes whether the timer still reported itself running when its owner was
// called. With restart_from_expiry set, it restarts the timer from inside OnTimer, which lets the
// one-shot test show that such a restart takes effect.
class RecordingOwner : public CTimerOwner {
public:
    void OnTimer(CCoreTimer* timer) override {
        ++expiries;
        // Read before the restart below, so it reflects the state the timer left itself in before
        // calling the owner.
        running_when_told = timer->IsRunning();
        if (restart_from_expiry) restarted = timer->Start(250);
    }
    int expiries = 0;
    bool running_when_told = false;
    bool restart_from_expiry = false;
    bool restarted = false;
};

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override { fake_engine::Install(); }
};

// Both kinds set one engine timer whose target and sender are the timer object itself, tagged
// MSG_TIMER. The periodic one uses repeat 1 and the one-shot repeat 0. A second Start while
// running must fail and leave the id and the live timer count as they were.
TEST_F(TimerTest, StartSetsCoreTimerOnItselfAndRefusesWhileRunning) {
    CPeriodicTimer periodic;
    COneShotTimer one_shot;
    ASSERT_TRUE(periodic.Start(500));
    ASSERT_TRUE(one_shot.Start(4000));
    auto timers = fake_engine::LiveTimers();
    ASSERT_EQ(timers.size(), 2u);
    EXPECT_EQ(timers[0].ms, 500u);
    EXPECT_EQ(timers[0].repeat, 1u);
    EXPECT_EQ(timers[0].target, periodic.AsTarget());
    EXPECT_EQ(timers[0].sender, periodic.AsTarget());
    EXPECT_EQ(timers[0].id, static_cast<uint32_t>(MSG_TIMER));
    EXPECT_EQ(timers[1].repeat, 0u);

    // Kept to prove that the refused Start below does not replace the engine timer.
    const int32_t id = periodic.Id();
    EXPECT_FALSE(periodic.Start(100));
    EXPECT_EQ(periodic.Id(), id);
    EXPECT_EQ(fake_engine::LiveTimers().size(), 2u);
}

// Stop returns 0 when nothing runs and 1 when it kills a timer, after which IsRunning is false and
// Id is -1. Deleting a started timer must leave no live timer behind.
TEST_F(TimerTest, StopKillsOnlyARunningTimerAndTheDestructorStops) {
    auto* timer = new CPeriodicTimer();
    EXPECT_EQ(timer->Stop(), 0);
    timer->Start(1000);
    EXPECT_EQ(timer->Stop(), 1);
    EXPECT_FALSE(timer->IsRunning());
    EXPECT_EQ(timer->Id(), -1);
    timer->Start(1000);
    // Deleted while running, so only the destructor can have killed the timer that the next line
    // finds gone.
    delete timer;
    EXPECT_TRUE(fake_engine::LiveTimers().empty());
}

// Only MSG_TIMER reaching a running timer counts. The expiry before Start and the MSG_NET_DATA
// message are both dropped, so 2 of the 4 messages reach the owner. A periodic timer still reports
// running when its owner hears.
TEST_F(TimerTest, PeriodicExpiryTellsTheOwnerWhileRunning) {
    RecordingOwner owner;
    CPeriodicTimer timer;
    timer.SetOwner(&owner);
    FrameworkMessage expiry = Message(MSG_TIMER);
    FrameworkMessage other = Message(MSG_NET_DATA);
    timer.OnMessage(&expiry);  // not running: a stale expiry is ignored
    timer.Start(1000);
    timer.OnMessage(&other);
    timer.OnMessage(&expiry);
    timer.OnMessage(&expiry);
    EXPECT_EQ(owner.expiries, 2);
    EXPECT_TRUE(owner.running_when_told);
}

// A one-shot timer marks itself stopped before calling OnTimer. So running_when_told is false, and
// the Start(250) inside the handler succeeds rather than being refused as a second start, leaving
// the timer running afterwards.
TEST_F(TimerTest, OneShotIsStoppedBeforeItsOwnerHearsAndCanBeRestartedThere) {
    RecordingOwner owner;
    owner.restart_from_expiry = true;
    COneShotTimer timer;
    timer.SetOwner(&owner);
    timer.Start(4000);
    FrameworkMessage expiry = Message(MSG_TIMER);
    timer.OnMessage(&expiry);
    EXPECT_EQ(owner.expiries, 1);
    EXPECT_FALSE(owner.running_when_told);
    EXPECT_TRUE(owner.restarted);
    EXPECT_TRUE(timer.IsRunning());
}

// Setting a null owner leaves the timer holding the shared CTimerOwner::Null() object, which then
// takes the expiry.
TEST_F(TimerTest, WithoutAnOwnerTheNullOwnerTakesTheExpiry) {
    CPeriodicTimer timer;
    timer.SetOwner(nullptr);
    timer.Start(10);
    FrameworkMessage expiry = Message(MSG_TIMER);
    timer.OnMessage(&expiry);
    EXPECT_EQ(timer.Owner(), &CTimerOwner::Null());
}

// Records every event; optionally deletes the socket from inside the handler, as the player
// sessions do.
class RecordingSink : public CSocketEventSink {
public:
    // Returns keep, which the listener takes as its answer on the new connection: with 0 it closes
    // and destroys the accepted socket.
    int OnAccept(CListenSocket*, int socket_id, const NetSockAddr* peer) override {
        accepted.push_back(socket_id);
        peer_family = peer->family;
        return keep;
    }
    void OnListenEvent(CListenSocket*, uint32_t error) override { listen_error = error; }
    void OnConnected(CNetSocket*) override { ++connected; }
    void OnConnectFailed(CNetSocket*, uint32_t error) override { connect_error = error; }
    void OnData(CNetSocket* socket, const uint8_t* data, uint32_t length) override {
        received.append(reinterpret_cast<const char*>(data), length);
        ++data_calls;
        // Deleting here lets the deletion test prove that the socket still frees its buffer and
        // touches nothing of its own once the sink returns.
        if (delete_on_data) delete socket;
    }
    void OnClosed(CNetSocket* socket, uint32_t error) override {
        closed_error = static_cast<int>(error);
        if (delete_on_close) delete socket;
    }
    std::vector<int> accepted;
    int keep = 1;
    uint16_t peer_family = 0;
    uint32_t listen_error = 0, connect_error = 0;
    // closed_error starts at -1, so a close reporting error 0 can be told apart from no close at
    // all.
    int connected = 0, data_calls = 0, closed_error = -1;
    std::string received;
    bool delete_on_data = false, delete_on_close = false;
};

class SocketTest : public ::testing::Test {
protected:
    void SetUp() override { fake_engine::Install(); }
    // Counts how often the fake freed this exact pointer, so a missed free or a second free shows
    // up as a wrong count.
    static size_t Freed(const void* buffer) {
        auto& freed = fake_engine::Get().freed_buffers;
        return static_cast<size_t>(std::count(freed.begin(), freed.end(), buffer));
    }
};

// Every MSG_NET_DATA buffer is freed exactly once, but OnData runs only when both a buffer and a
// nonzero length arrive. Of the three cases, only the last reaches the sink, which is why received
// ends up holding a single copy of the frame.
TEST_F(SocketTest, TcpDataReachesTheSinkOnlyWithABufferAndALengthButIsAlwaysFreed) {
    RecordingSink sink;
    CTcpSocket socket;
    socket.SetSink(&sink);
    char bytes[] = "frame";
    struct Case {
        const char* name;
        void* buffer;
        uint32_t length;
        int data_calls;
    } cases[] = {
        {"empty frame", bytes, 0, 0},
        {"no buffer", nullptr, 5, 0},
        {"frame", bytes, 5, 1},
    };
    // The data count and the freed list are reset per case, so each case's single free and its
    // call count are checked on their own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sink.data_calls = 0;
        fake_engine::Get().freed_buffers.clear();
        FrameworkMessage msg = Message(MSG_NET_DATA, ToWord(c.buffer), c.length);
        socket.OnMessage(&msg);
        EXPECT_EQ(sink.data_calls, c.data_calls);
        // Freed even for the empty frame and for the null buffer; in the null case, the pointer
        // recorded as freed is null.
        ASSERT_EQ(fake_engine::Get().freed_buffers.size(), 1u);
        EXPECT_EQ(fake_engine::Get().freed_buffers[0], c.buffer);
    }
    EXPECT_EQ(sink.received, "frame");
}

// Both socket kinds turn the connected and connect-failed messages into OnConnected and
// OnConnectFailed, hence 2 connections and error 10061. Closing differs by kind: MSG_NET_CLOSED
// for the TCP socket, MSG_STREAM_CLOSED for the stream socket. Each passes its error code to
// OnClosed, so 10054 is seen and then replaced by 0.
TEST_F(SocketTest, ConnectionEventsReachTheSink) {
    RecordingSink sink;
    CTcpSocket tcp;
    CStreamSocket stream(fake_engine::detail::NewSocket());
    for (CNetSocket* socket : {static_cast<CNetSocket*>(&tcp), static_cast<CNetSocket*>(&stream)}) {
        socket->SetSink(&sink);
        FrameworkMessage connected = Message(MSG_NET_CONNECTED);
        FrameworkMessage failed = Message(MSG_NET_CONNECT_FAILED, 10061);
        socket->OnMessage(&connected);
        socket->OnMessage(&failed);
    }
    FrameworkMessage tcp_closed = Message(MSG_NET_CLOSED, 10054);
    tcp.OnMessage(&tcp_closed);
    EXPECT_EQ(sink.closed_error, 10054);
    FrameworkMessage stream_closed = Message(MSG_STREAM_CLOSED, 0);
    stream.OnMessage(&stream_closed);
    EXPECT_EQ(sink.closed_error, 0);
    EXPECT_EQ(sink.connected, 2);
    EXPECT_EQ(sink.connect_error, 10061u);
}

// The sink deletes each socket from inside OnData or OnClosed. The free counts rising to 1 and
// then 2 show that each data buffer is still freed after the handler deleted its socket.
// data_calls staying at 2 shows that the close message reached only OnClosed.
TEST_F(SocketTest, ASocketDeletedByItsSinkInsideAnEventIsNotTouchedAfterwards) {
    RecordingSink sink;
    sink.delete_on_data = true;
    sink.delete_on_close = true;
    char bytes[] = "GET / HTTP/1.1\r\n\r\n";
    auto* stream = new CStreamSocket(fake_engine::detail::NewSocket());
    stream->SetSink(&sink);
    FrameworkMessage data = Message(MSG_STREAM_DATA, ToWord(bytes), 18);
    stream->OnMessage(&data);  // deleted inside; the buffer is still freed
    EXPECT_EQ(Freed(bytes), 1u);

    auto* tcp = new CTcpSocket();
    tcp->SetSink(&sink);
    FrameworkMessage tcp_data = Message(MSG_NET_DATA, ToWord(bytes), 18);
    tcp->OnMessage(&tcp_data);
    EXPECT_EQ(Freed(bytes), 2u);

    auto* closing = new CStreamSocket(fake_engine::detail::NewSocket());
    closing->SetSink(&sink);
    FrameworkMessage closed = Message(MSG_STREAM_CLOSED, 0);
    closing->OnMessage(&closed);
    EXPECT_EQ(sink.data_calls, 2);
}

// Open binds the port and registers the listener as its socket's handler. Each MSG_NET_ACCEPT
// offers the sink the new socket id with a peer address of family 2. When OnAccept returns 0, the
// listener closes and destroys that socket; otherwise it stays open. MSG_NET_LISTEN_EVENT passes
// its error code through to OnListenEvent.
TEST_F(SocketTest, ListenerOffersAcceptedConnectionsAndClosesRefusedOnes) {
    RecordingSink sink;
    CListenSocket listener;
    listener.SetSink(&sink);
    ASSERT_GE(listener.Open(8888), 0);
    EXPECT_EQ(fake_engine::Get().bound_ports.back(), 8888);
    EXPECT_EQ(fake_engine::Get().sockets[listener.Id()].handler, &listener);

    const int kept = fake_engine::detail::NewSocket();
    FrameworkMessage accept = Message(MSG_NET_ACCEPT, static_cast<uint32_t>(kept));
    listener.OnMessage(&accept);
    EXPECT_FALSE(fake_engine::Get().sockets[kept].closed);

    sink.keep = 0;
    const int refused = fake_engine::detail::NewSocket();
    FrameworkMessage refuse = Message(MSG_NET_ACCEPT, static_cast<uint32_t>(refused));
    listener.OnMessage(&refuse);
    EXPECT_TRUE(fake_engine::Get().sockets[refused].closed);
    EXPECT_TRUE(fake_engine::Get().sockets[refused].destroyed);

    FrameworkMessage event = Message(MSG_NET_LISTEN_EVENT, 10053);
    listener.OnMessage(&event);
    EXPECT_EQ(sink.accepted, (std::vector<int>{kept, refused}));
    EXPECT_EQ(sink.peer_family, 2);
    EXPECT_EQ(sink.listen_error, 10053u);
}

// A bind failure planted in the fake for port 8888 comes back from Open and is stored as the Id.
// Yet IsOpen stays false, and the listener's destructor closes no socket, as the loop after the
// block checks.
TEST_F(SocketTest, AFailedOpenKeepsItsCodeAndIsNeitherOpenNorClosed) {
    fake_engine::Get().bind_results[8888] = kNetPortInUse;
    {
        CListenSocket listener;
        EXPECT_EQ(listener.Open(8888 + 0x10000), kNetPortInUse);  // only the low 16 bits are the port
        EXPECT_EQ(fake_engine::Get().bound_ports.back(), 8888);
        EXPECT_EQ(listener.Id(), kNetPortInUse);
        EXPECT_FALSE(listener.IsOpen());
    }
    // Runs after the listener's destructor at the end of the block above, covering every socket
    // the fake knows.
    for (auto& [id, socket] : fake_engine::Get().sockets) EXPECT_FALSE(socket.closed) << id;
}

// Close destroys the engine socket, and a second Close adds nothing. Detach hands back the id and
// leaves -1, so the destructor leaves that socket open. A socket built around an existing id is
// closed by its destructor.
TEST_F(SocketTest, CloseDetachAndTheDestructor) {
    int id;
    {
        CTcpSocket socket;
        // A default-built CTcpSocket creates its own engine socket and registers itself as that
        // socket's handler.
        id = socket.Id();
        ASSERT_GE(id, 0);
        EXPECT_EQ(fake_engine::Get().sockets[id].handler, &socket);
        socket.Close();
        EXPECT_TRUE(fake_engine::Get().sockets[id].destroyed);
        EXPECT_FALSE(socket.IsOpen());
        socket.Close();
    }
    CTcpSocket kept;
    const int kept_id = kept.Id();
    EXPECT_EQ(kept.Detach(), kept_id);
    EXPECT_EQ(kept.Id(), -1);
    {
        CTcpSocket closing(fake_engine::detail::NewSocket());
        id = closing.Id();
    }
    EXPECT_TRUE(fake_engine::Get().sockets[id].closed);
    EXPECT_FALSE(fake_engine::Get().sockets[kept_id].closed);
}

// When the fake's create call yields -1, the socket keeps -1 as its id and reports itself not
// open.
TEST_F(SocketTest, ANewTcpSocketWhoseCreateFailedHoldsNone) {
    fake_engine::Get().create_socket_result = -1;
    CTcpSocket socket;
    EXPECT_EQ(socket.Id(), -1);
    EXPECT_FALSE(socket.IsOpen());
}

// The address passes through as given, already in network order, while the port is byte-swapped
// into network order. Family 2 is the IPv4 socket family.
TEST_F(SocketTest, ConnectByAddressAndPortUsesNetworkOrder) {
    CTcpSocket socket;
    EXPECT_TRUE(socket.Connect(0x0100007F, 9000));
    const NetSockAddr& to = fake_engine::Get().last_connect;
    EXPECT_EQ(to.family, 2);
    EXPECT_EQ(to.port_be, 0x2823);  // 9000 = 0x2328
    EXPECT_EQ(to.addr_be, 0x0100007Fu);
}

// Send and StartReceive report the fake's refusals as false. Only the bytes of the accepted send
// reach the socket's record.
TEST_F(SocketTest, SendsAndReceivesGoToTheirOwnLibraryCalls) {
    CStreamSocket stream(fake_engine::detail::NewSocket());
    EXPECT_TRUE(stream.Send("abc", 3));
    EXPECT_TRUE(stream.StartReceive());
    fake_engine::Get().sockets[stream.Id()].refuse_sends = true;
    fake_engine::Get().sockets[stream.Id()].refuse_receive = true;
    EXPECT_FALSE(stream.Send("d", 1));
    EXPECT_FALSE(stream.StartReceive());
    EXPECT_EQ(fake_engine::Get().sockets[stream.Id()].sent, "abc");
}

}  // namespace
