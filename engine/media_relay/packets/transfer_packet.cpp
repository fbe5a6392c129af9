/*
 * Owns one transfer packet buffer taken from CoreAlloc. Construction allocates and zeroes it, and
 * a move hands the buffer over and empties the source. Release gives the buffer away without
 * freeing it, while Free or destruction returns it with CoreFree.
 */
#include "packets/transfer_packet.h"

#include <cstring>

#include "engine_tables.h"

CTransferPacket::CTransferPacket(uint32_t length) {
    m_bytes = static_cast<uint8_t*>(CoreAlloc(length));
    if (!m_bytes) return;
    // The core zero-fills by default, but a test seam can fill with another byte.
    std::memset(m_bytes, 0, length);
    m_length = length;
}

CTransferPacket::~CTransferPacket() {
    Free();
}

CTransferPacket::CTransferPacket(CTransferPacket&& other) noexcept : m_bytes(other.m_bytes), m_length(other.m_length) {
    other.m_bytes = nullptr;
    other.m_length = 0;
}

CTransferPacket& CTransferPacket::operator=(CTransferPacket&& other) noexcept {
    if (this != &other) {
        Free();
        m_bytes = other.m_bytes;
        m_length = other.m_length;
        other.m_bytes = nullptr;
        other.m_length = 0;
    }
    return *this;
}

// The caller takes over a CoreAlloc buffer and this object is left empty with length 0.
uint8_t* CTransferPacket::Release() {
    uint8_t* bytes = m_bytes;
    m_bytes = nullptr;
    m_length = 0;
    return bytes;
}

void CTransferPacket::Free() {
    if (m_bytes) CoreFree(m_bytes);
    m_bytes = nullptr;
    m_length = 0;
}
