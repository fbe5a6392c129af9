/*
 * Helpers shared by the network tests: address packing, repeatable payloads, wire frames, and a
 * fixture that reads events from the core's message queue. Each wait arms its own one-shot timer,
 * so a wait ends either with an event or with its own time-out message. Sockets passed through
 * Track and variables set through EnvForTest are undone in TearDown. RawPeer and RawListener drive
 * plain asio sockets from the test thread, outside the library, each on its own io_context.
 */
#include "net_fixture.h"

#include <cstdlib>
#include <cstring>
#include <functional>

#include "test_binding.h"

namespace {

constexpr uint32_t kTestTimeout = 0x7E01;
// Tokens start at 1 and grow with every wait, so Next can tell its own time-out from one left
// behind by an earlier wait.
uint32_t g_next_token = 1;
bool g_bound = false;

}  // namespace

void SetTestEnv(const char* name, const char* value) {
#if defined(_WIN32)
    // Windows has no unsetenv here, so a null value is written as an empty string instead.
    _putenv_s(name, value ? value : "");
#else
    if (value) setenv(name, value, 1);
    else unsetenv(name);
#endif
}

NetSockAddr LoopbackAddress(uint16_t port) {
    NetSockAddr a{};
    a.family = 2;
    // Both fields hold network-order bytes: port 8080 (0x1F90) is stored as 0x1F, 0x90.
    uint8_t p[2] = {static_cast<uint8_t>(port >> 8), static_cast<uint8_t>(port)};
    uint8_t ip[4] = {127, 0, 0, 1};
    std::memcpy(&a.port_be, p, 2);
    std::memcpy(&a.addr_be, ip, 4);
    return a;
}

uint16_t PortOf(const NetSockAddr& a) {
    uint8_t p[2];
    std::memcpy(p, &a.port_be, 2);
    return static_cast<uint16_t>((p[0] << 8) | p[1]);
}

uint32_t HostAddressOf(const NetSockAddr& a) {
    uint8_t b[4];
    std::memcpy(b, &a.addr_be, 4);
    // The bytes 127, 0, 0, 1 come back as 0x7F000001.
    return (uint32_t{b[0]} << 24) | (uint32_t{b[1]} << 16) | (uint32_t{b[2]} << 8) | b[3];
}

std::vector<uint8_t> Pattern(size_t length, uint32_t seed) {
    std::vector<uint8_t> v(length);
    // The seed is mixed once, then each byte is taken from bits 16..23 of a multiply-add state, so
    // the same length and seed always give the same bytes and a receiver can rebuild what was
    // sent.
    uint32_t x = seed * 2654435761u + 1;
    for (auto& b : v) {
        x = x * 1103515245u + 12345u;
        b = static_cast<uint8_t>(x >> 16);
    }
    return v;
}

std::vector<uint8_t> WireFrame(const std::vector<uint8_t>& payload) {
    uint32_t n = static_cast<uint32_t>(payload.size());
    std::vector<uint8_t> out(4 + payload.size());
    // Little-endian length prefix: a 300-byte payload (0x12C) gives the bytes 0x2C, 0x01, 0x00,
    // 0x00.
    for (int i = 0; i < 4; ++i) out[i] = static_cast<uint8_t>(n >> (8 * i));
    if (n) std::memcpy(out.data() + 4, payload.data(), n);
    return out;
}

bool QueueUnreadReplies(int socket, bool stream) {
    constexpr uint32_t kReply = 65536;
    constexpr int kReplies = 96;  // 6 MiB
    // The buffer is static, so the 64 KiB pattern is built once and shared by every call.
    static const std::vector<uint8_t> reply = Pattern(kReply, 7);
    for (int i = 0; i < kReplies; ++i) {
        int queued = stream ? NetStreamSend(socket, reply.data(), kReply) : NetSend(socket, reply.data(), kReply);
        // Returns at the first refused send; sends already accepted stay queued.
        if (queued != 1) return false;
    }
    return true;
}

void NetTest::SetUpTestSuite() {
    // Binding runs once per process while it succeeds. After a failure the next suite tries again,
    // and until then SetUp fails every test.
    if (!g_bound) g_bound = test_binding::BindCore() && test_binding::BindNet();
}

void NetTest::SetUp() {
    ASSERT_TRUE(g_bound) << "core and network libraries must load from KESTRAV_ENGINE_DIR";
}

void NetTest::TearDown() {
    for (int s : sockets_) NetDestroySocket(s);
    for (const std::string& name : env_set_) SetTestEnv(name.c_str(), nullptr);
}

bool NetTest::Next(FrameworkMessage* m, uint32_t ms) {
    uint32_t token = g_next_token++;
    // The timer posts kTestTimeout to the sink with this wait's token as p1.
    int timer = CoreSetTimer(ms, 0, sink_.AsTarget(), 0, kTestTimeout, token);
    for (;;) {
        if (!CoreGetMessage(m)) return false;
        if (m->id == kTestTimeout) {
            if (m->p1 == token) return false;
            continue;  // a stale time-out of an earlier wait
        }
        // Only a real event kills the timer; when the wait's own time-out arrives, the timer has
        // already fired.
        CoreKillTimer(timer);
        return true;
    }
}

FrameworkMessage NetTest::Expect(uint32_t id, int sender, uint32_t ms) {
    // When no event came, the message stays zeroed, so callers that read p1 see 0.
    FrameworkMessage m{};
    bool got = Next(&m, ms);
    EXPECT_TRUE(got) << "no event, expected " << id << " from socket " << sender;
    if (got) {
        EXPECT_EQ(m.id, id);
        EXPECT_EQ(m.sender, static_cast<uint32_t>(sender));
        EXPECT_EQ(m.target, sink_.AsTarget());
    }
    return m;
}

bool NetTest::QuietFor(uint32_t ms) {
    FrameworkMessage m;
    if (!Next(&m, ms)) return true;
    // Any event inside the window counts as a failure and is consumed.
    ADD_FAILURE() << "unexpected event " << m.id << " from socket " << m.sender << " p1=" << m.p1;
    return false;
}

int NetTest::Track(int socket) {
    // Results of 0 or below are error codes such as -1, -2 or -3 and are not tracked.
    if (socket > 0) sockets_.push_back(socket);
    return socket;
}

int NetTest::Listen(int kind, uint16_t port) {
    int s = Track(NetCreateBoundSocket(kind, port));
    EXPECT_GT(s, 0);
    NetSetHandler(s, Sink());
    return s;
}

uint16_t NetTest::LocalPort(int socket) {
    NetSockAddr a{};
    EXPECT_EQ(NetGetLocalAddress(socket, &a), 0);
    return PortOf(a);
}

std::pair<int, int> NetTest::ConnectedPair() {
    int listener = Listen(kNetKindTcp);
    int client = Track(NetCreateSocket(kNetKindTcp));
    EXPECT_GT(client, 0);
    NetSetHandler(client, Sink());
    NetSockAddr to = LoopbackAddress(LocalPort(listener));
    EXPECT_EQ(NetConnect(client, &to), 1);
    int accepted = 0;
    bool connected = false;
    // ACCEPT and CONNECTED may arrive in either order, so two events are read; any other event is
    // consumed and ignored.
    for (int i = 0; i < 2; ++i) {
        FrameworkMessage m{};
        if (!Next(&m)) break;
        if (m.id == MSG_NET_ACCEPT && m.sender == static_cast<uint32_t>(listener))
            accepted = Track(static_cast<int>(m.p1));
        if (m.id == MSG_NET_CONNECTED && m.sender == static_cast<uint32_t>(client)) connected = true;
    }
    EXPECT_TRUE(connected);
    EXPECT_GT(accepted, 0);
    NetSetHandler(accepted, Sink());
    return {client, accepted};
}

bool RawPeer::Connect(uint16_t port, const char* address, int receive_buffer) {
    std::error_code ec;
    socket.open(asio::ip::tcp::v4(), ec);
    if (receive_buffer > 0) socket.set_option(asio::socket_base::receive_buffer_size(receive_buffer), ec);
    // Each call overwrites ec, so only the connect's error decides the result.
    socket.connect(asio::ip::tcp::endpoint(asio::ip::make_address_v4(address), port), ec);
    return !ec;
}

void RawPeer::Write(const std::vector<uint8_t>& bytes) {
    asio::write(socket, asio::buffer(bytes));
}

void RawPeer::Reset() {
    std::error_code ec;
    // With linger on and a zero time-out, close sends a reset instead of an orderly end.
    socket.set_option(asio::socket_base::linger(true, 0), ec);
    socket.close(ec);
}

// Reads run with a deadline, so a lost byte fails the test instead of hanging it.
void RawPeer::RunUntil(const bool& done, std::chrono::seconds limit) {
    // restart is needed because the previous run left the context stopped. After the limit, cancel
    // makes the pending read complete with an error, and run then executes that handler, so its
    // captured locals are set before they go out of scope.
    io.restart();
    io.run_for(limit);
    if (!done) {
        std::error_code ec;
        socket.cancel(ec);
        io.restart();
        io.run();
    }
}

std::vector<uint8_t> RawPeer::ReadExactly(size_t n) {
    std::vector<uint8_t> v(n);
    size_t got = 0;
    bool done = false;
    asio::async_read(socket, asio::buffer(v), [&](const std::error_code&, size_t k) {
        got = k;
        done = true;
    });
    RunUntil(done, std::chrono::seconds(60));
    // The vector shrinks to the bytes actually read, so a short result shows how much was lost.
    v.resize(got);
    return v;
}

std::vector<uint8_t> RawPeer::ReadToEnd() {
    std::vector<uint8_t> all;
    all.reserve(16u << 20);
    std::vector<uint8_t> chunk(65536);
    bool done = false;
    std::function<void()> next = [&] {
        socket.async_read_some(asio::buffer(chunk), [&](const std::error_code& ec, size_t n) {
            // The bytes of the final completion are appended too. Any error ends the loop,
            // including the peer's orderly end.
            all.insert(all.end(), chunk.begin(), chunk.begin() + static_cast<long>(n));
            if (ec) done = true;
            else next();
        });
    };
    next();
    RunUntil(done, std::chrono::seconds(60));
    return all;
}

RawListener::RawListener() {
    // Port 0 lets the system choose the port, which is read back after listen.
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address_v4("127.0.0.1"), 0);
    acceptor.open(endpoint.protocol());
    acceptor.bind(endpoint);
    acceptor.listen();
    port = acceptor.local_endpoint().port();
}

void RawListener::Accept(RawPeer* peer) {
    acceptor.accept(peer->socket);
}
