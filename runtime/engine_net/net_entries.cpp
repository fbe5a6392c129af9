/*
 * Exported networking entries for the engine. Each entry checks its arguments, then runs its body
 * under the recursive table lock through Locked, which turns any exception into that entry's
 * failure value: -1 for creating sockets and reading addresses, 0 for the rest. Sockets are looked
 * up by id. Kind-specific calls narrow the result with FindAs, so a wrong id and a wrong kind give
 * the same failure value. Creating calls PrepareSocketUse first, which links the core once and
 * starts the IO thread.
 */
#include "net_entries.h"

#include <mutex>

#include "framed_connection.h"
#include "io_thread.h"
#include "listener.h"
#include "net_log.h"
#include "net_settings.h"
#include "sock_addr.h"
#include "socket_registry.h"
#include "stream_connection.h"
#include "udp_socket.h"

namespace kuz {

namespace {

template <class F>
int Locked(int failure, F body) {
    // The lock is taken inside the try, so a failure while locking and a failure in the body both
    // give `failure`; the guard unlocks during unwinding.
    try {
        std::lock_guard<std::recursive_mutex> hold(TableLock());
        return body(Registry());
    } catch (...) {
        return failure;
    }
}

bool ParseAddress(const std::string& text, asio::ip::address_v4* out) {
    std::error_code ec;
    *out = asio::ip::make_address_v4(text, ec);
    // A malformed dotted quad gives false; the caller then returns -1.
    return !ec;
}

int MakeListener(SocketRegistry& registry, int kind, const asio::ip::address_v4& address, uint16_t port) {
    ListenerOptions options{kind, MaxFrame(), StreamSndBuf()};
    auto listener = std::make_shared<Listener>(registry.NextId(), IoContext(), options);
    int failure = listener->Open(address, port);
    // Open returns 0 on success, so any nonzero result is returned in place of an id, and the
    // unopened listener is dropped without entering the table.
    if (failure) return failure;
    registry.Insert(listener);
    // The first accept is armed only once the listener is in the table.
    listener->AcceptNext();
    Trace(listener->Id(), "listen kind %d port %u", kind, port);
    return listener->Id();
}

int MakeUdpSocket(SocketRegistry& registry, const asio::ip::address_v4& address, uint16_t port) {
    auto udp = std::make_shared<UdpSocket>(registry.NextId(), IoContext());
    int failure = udp->Open(address, port);
    if (failure) return failure;
    registry.Insert(udp);
    Trace(udp->Id(), "udp port %u", port);
    return udp->Id();
}

// NetGetPeerAddress and NetGetLocalAddress: `length` bytes zeroed, then the address `read` gives.
int ReadSocketAddress(int socket, int (NetSocket::*read)(NetSockAddr*), NetSockAddr* address, int length) {
    // Zeroing comes before the size check, so a caller buffer that is too short still has its
    // first `length` bytes cleared (at most sizeof(NetSockAddr)).
    ZeroAddress(address, length);
    if (!address || length < static_cast<int>(sizeof(NetSockAddr))) return -1;
    return Locked(-1, [&](SocketRegistry& registry) {
        auto s = registry.Find(socket);
        // The call through the member pointer is virtual: each kind supplies its own address, and
        // the NetSocket default gives -1.
        return s ? (s.get()->*read)(address) : -1;
    });
}

}  // namespace

int ENGINE_CALL NetStartup(uint32_t, uint32_t) {
    try {
        // Startup is counted in the registry; every call returns 1, even when it threw.
        Registry().Startup();
    } catch (...) {
        // No exception may cross a table entry.
    }
    return 1;
}

int ENGINE_CALL NetCleanup() {
    try {
        Registry().Cleanup();
    } catch (...) {
        // No exception may cross a table entry.
    }
    return 1;
}

int ENGINE_CALL NetCreateBoundSocket(int kind, int port, uint32_t) {
    if (kind != kNetKindTcp && kind != kNetKindStream && kind != kNetKindUdp) return -1;
    if (port < 0 || port > 65535) return -1;
    return Locked(-1, [&](SocketRegistry& registry) {
        // A port listed in KUZ_FAIL_BIND fails with its forced result before any socket is made;
        // for example "5000:-7" makes port 5000 return -7.
        if (int forced = ForcedBindResult(port)) return forced;
        if (!registry.PrepareSocketUse()) return -1;
        // Stream listeners bind to StreamBindAddress, which defaults to 127.0.0.1. Other kinds use
        // BindAddress, and an empty one means 0.0.0.0.
        std::string text = kind == kNetKindStream ? StreamBindAddress() : BindAddress();
        asio::ip::address_v4 address;
        if (!ParseAddress(text.empty() ? "0.0.0.0" : text, &address)) return -1;
        uint16_t p = static_cast<uint16_t>(port);
        // UDP sockets never accept, so only TCP and stream kinds go through MakeListener.
        return kind == kNetKindUdp ? MakeUdpSocket(registry, address, p) : MakeListener(registry, kind, address, p);
    });
}

int ENGINE_CALL NetCreateSocket(int kind, int, uint32_t) {
    if (kind != kNetKindTcp) return -1;
    return Locked(-1, [&](SocketRegistry& registry) {
        if (!registry.PrepareSocketUse()) return -1;
        // The connection starts idle, with the connect timeout read from the environment now;
        // NetSetSocketValue can change it later.
        auto connection = std::make_shared<FramedConnection>(registry.NextId(), IoContext(), MaxFrame());
        connection->SetConnectTimeout(ConnectTimeoutS());
        registry.Insert(connection);
        return connection->Id();
    });
}

int ENGINE_CALL NetConnect(int socket, const NetSockAddr* to) {
    // A null target fails before the lock is taken.
    if (!to) return 0;
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<FramedConnection>(socket);
        return connection ? connection->Connect(*to, LoopbackOnly(), BindAddress()) : 0;
    });
}

int ENGINE_CALL NetSetHandler(int socket, void* handler) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto s = registry.Find(socket);
        if (!s) return 0;
        if (!s->IsClosing()) s->SetHandler(ToWord(handler));  // a closing socket posts nothing anyway
        // The take-up is reported even for a closing socket, so its listener still counts the
        // announced connection as claimed.
        s->TakenUp();
        return 1;
    });
}

int ENGINE_CALL NetClose(int socket) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto s = registry.Find(socket);
        if (!s) return 0;
        s->Close();
        return 1;
    });
}

int ENGINE_CALL NetSend(int socket, const void* data, uint32_t length) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<FramedConnection>(socket);
        return connection ? connection->Send(data, length) : 0;
    });
}

int ENGINE_CALL NetStartReceive(int socket) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<FramedConnection>(socket);
        return connection ? connection->StartReceive() : 0;
    });
}

int ENGINE_CALL NetStreamStartReceive(int socket) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<StreamConnection>(socket);
        return connection ? connection->StartReceive() : 0;
    });
}

int ENGINE_CALL NetSendTo(int socket, const void* data, uint32_t length, const NetSockAddr* to) {
    if (!to) return 0;
    return Locked(0, [&](SocketRegistry& registry) {
        auto udp = registry.FindAs<UdpSocket>(socket);
        return udp ? udp->SendTo(data, length, *to, LoopbackOnly()) : 0;
    });
}

int ENGINE_CALL NetPostReceiveFrom(int socket, uint32_t max_length) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto udp = registry.FindAs<UdpSocket>(socket);
        return udp ? udp->PostReceive(max_length) : 0;
    });
}

int ENGINE_CALL NetFreeBuffer(void* buffer) {
    // Freeing a null buffer returns 1; an unknown pointer returns 0.
    return Locked(0, [&](SocketRegistry& registry) { return registry.FreeBufferLocked(buffer); });
}

int ENGINE_CALL NetDestroySocket(int socket) {
    return Locked(0, [&](SocketRegistry& registry) { return registry.Destroy(socket) ? 1 : 0; });
}

int ENGINE_CALL NetConnectionCount() {
    return Locked(0, [&](SocketRegistry& registry) { return registry.ConnectionCount(); });
}

int ENGINE_CALL NetGetPeerAddress(int socket, NetSockAddr* address, int length) {
    return ReadSocketAddress(socket, &NetSocket::PeerAddress, address, length);
}

int ENGINE_CALL NetGetLocalAddress(int socket, NetSockAddr* address, int length) {
    return ReadSocketAddress(socket, &NetSocket::LocalAddress, address, length);
}

int ENGINE_CALL NetPendingSendCount(int socket) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto s = registry.Find(socket);
        return s ? s->PendingSends() : 0;
    });
}

int ENGINE_CALL NetStreamSend(int socket, const void* data, uint32_t length) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<StreamConnection>(socket);
        return connection ? connection->Send(data, length) : 0;
    });
}

int ENGINE_CALL NetSetSocketValue(int socket, int value) {
    return Locked(0, [&](SocketRegistry& registry) {
        auto connection = registry.FindAs<FramedConnection>(socket);
        // A socket of any other kind ignores the value, but an existing id still returns 1.
        if (!connection) return registry.Find(socket) ? 1 : 0;
        // Zero or a negative value leaves the timeout as it was.
        if (value > 0) connection->SetConnectTimeout(static_cast<uint32_t>(value));
        return 1;
    });
}

}  // namespace kuz
