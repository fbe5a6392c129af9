/*
 * Wraps a network stream socket id: construction attaches it, framework messages pass to the
 * shared connection-event dispatcher with the stream ids, and Send and StartReceive report
 * success.
 */
#include "serving/stream_socket.h"

#include "engine_tables.h"
#include "message_ids.h"

CStreamSocket::CStreamSocket(int socket_id) {
    Attach(socket_id);
}

int CStreamSocket::OnMessage(FrameworkMessage* msg) {
    return DispatchConnectionEvent(*msg, MSG_STREAM_DATA, MSG_STREAM_CLOSED);
}

bool CStreamSocket::Send(const void* data, uint32_t length) {
    return Succeeded(NetStreamSend(m_id, data, length));
}

bool CStreamSocket::StartReceive() {
    return Succeeded(NetStreamStartReceive(m_id));
}
