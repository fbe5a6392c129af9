/*
 * Process-wide table that maps ids to sockets and owns the recursive lock held by every entry and
 * every guarded completion. Startup and Cleanup are counted: only the first Startup initializes
 * Winsock, and only the Cleanup that brings the count back to zero closes every socket and stops
 * the IO thread. Destroy, FreeBufferLocked and ReleaseDropped take back what undelivered events
 * carried, such as buffers and announced connections.
 */
#include "socket_registry.h"

#include "core_link.h"
#include "io_thread.h"
#include "message_ids.h"
#include "net_buffer.h"
#include "net_log.h"
#include "net_settings.h"
#include "netem.h"

namespace kuz {

SocketRegistry& Registry() {
    // The table is allocated once and never deleted, so it and its lock stay usable during static
    // destruction.
    static SocketRegistry* registry = new SocketRegistry;
    return *registry;
}

std::recursive_mutex& TableLock() {
    return Registry().Lock();
}

void SocketRegistry::Startup() {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    // The post-increment means only the call that raises the count from 0 does the set-up.
    if (startups_++ > 0) return;
#if defined(_WIN32)
    WSADATA data;
    ::WSAStartup(MAKEWORD(2, 2), &data);
    // asio's own static start-up objects would call WSACleanup at process exit; this extra
    // count, never given back, keeps Winsock alone then.
    new asio::detail::winsock_init<>::manual;
#endif
}

void SocketRegistry::Cleanup() {
    {
        std::lock_guard<std::recursive_mutex> hold(lock_);
        // A Cleanup with no matching Startup does nothing; only the call that brings the count to
        // zero tears the table down.
        if (startups_ == 0 || --startups_ > 0) return;
        // Each socket closes its descriptor at once before the table lets go of it.
        for (auto& entry : sockets_) entry.second->CloseNow();
        sockets_.clear();
    }
    // The lock is released first, because IO completions take the same lock through Guarded.
    StopIoThread();
#if defined(_WIN32)
    ::WSACleanup();
#endif
}

bool SocketRegistry::PrepareSocketUse() {
    if (!prepared_) {
        // A failed core link leaves prepared_ false, so the next socket creation tries again;
        // StartIoThread runs on every call.
        if (!BindCore()) return false;
        ConfigureTrace(LogPath());
        ConfigureNetem(NetemText());
        InstallCoreHooks();
        prepared_ = true;
    }
    return StartIoThread();
}

std::shared_ptr<NetSocket> SocketRegistry::Find(int id) const {
    auto it = sockets_.find(id);
    return it == sockets_.end() ? nullptr : it->second;
}

bool SocketRegistry::Destroy(int id) {
    auto it = sockets_.find(id);
    if (it == sockets_.end()) return false;
    // The copy keeps the socket alive after it is erased, through its take-up and Close.
    std::shared_ptr<NetSocket> socket = it->second;
    sockets_.erase(it);
    socket->TakenUp();
    socket->Close();
    Trace(id, "destroy");
    return true;
}

int SocketRegistry::ConnectionCount() const {
    int n = 0;
    for (const auto& entry : sockets_)
        if (entry.second->CountsAsConnection()) ++n;
    return n;
}

int SocketRegistry::FreeBufferLocked(void* data) {
    if (!data) return 1;
    BufferInfo info;
    if (!InspectBuffer(data, &info)) {
        Trace(0, "NetFreeBuffer: not a buffer %p", data);
        return 0;
    }
    ReleaseBuffer(data);
    // A buffer tagged with its socket credits that socket, so a stream paused on unfreed buffers
    // can read again; an owner already destroyed is not found and gets nothing.
    if (info.owner_socket > 0)
        if (auto owner = Find(info.owner_socket)) owner->CreditBuffer();
    return 1;
}

void SocketRegistry::ClearHandler(uint32_t target) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    for (auto& entry : sockets_)
        if (entry.second->Handler() == target) entry.second->SetHandler(0);
}

void SocketRegistry::ReleaseDropped(const FrameworkMessage* messages, int count) {
    std::lock_guard<std::recursive_mutex> hold(lock_);
    ReleaseDroppedLocked(messages, count);
}

void SocketRegistry::ReleaseDroppedLocked(const FrameworkMessage* messages, int count) {
    for (int i = 0; i < count; ++i) {
        const FrameworkMessage& m = messages[i];
        void* p1 = FromWord<void>(m.p1);
        switch (m.id) {
            case MSG_NET_DATA:
            case MSG_STREAM_DATA:
                FreeBufferLocked(p1);
                break;
            case MSG_NET_DATAGRAM:
                if (m.p4 == 0) FreeBufferLocked(p1);
                break;
            case MSG_NET_ACCEPT:
                // An accept that was never delivered leaves nobody to claim the connection, so it
                // is destroyed.
                Destroy(static_cast<int>(m.p1));
                break;
            case MSG_CONNECTION_HANDOVER:
                // A handover carries both a socket id in p1 and a buffer in p2; both are released.
                Destroy(static_cast<int>(m.p1));
                FreeBufferLocked(FromWord<void>(m.p2));
                break;
            default:
                break;
        }
    }
}

}  // namespace kuz
