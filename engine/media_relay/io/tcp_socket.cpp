/*
 * The TCP socket kind creates or adopts a library socket. It routes that socket's messages through
 * the shared dispatch with the TCP data and close ids, and sends and starts receiving through the
 * library.
 */
#include "io/tcp_socket.h"

#include "engine_tables.h"
#include "message_ids.h"

CTcpSocket::CTcpSocket() {
    int id = NetCreateSocket(kNetKindTcp);
    if (id >= 0) Attach(id);
}

CTcpSocket::CTcpSocket(int socket_id) {
    Attach(socket_id);
}

int CTcpSocket::OnMessage(FrameworkMessage* msg) {
    return DispatchConnectionEvent(*msg, MSG_NET_DATA, MSG_NET_CLOSED);
}

bool CTcpSocket::Send(const void* data, uint32_t length) {
    return Succeeded(NetSend(m_id, data, length));
}

bool CTcpSocket::StartReceive() {
    return Succeeded(NetStartReceive(m_id));
}
