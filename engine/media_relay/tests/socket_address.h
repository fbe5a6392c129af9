// A socket address made by hand, independently of the code's own conversions (peer_address.h),
// for the senders and peers that tests and fuzz targets hand to the code.
#pragma once

#include <cstdint>

#include "outside_abi.h"

// `ipv4` in network order as a socket address holds it, `port` in host order.
inline NetSockAddr TestSocketAddress(uint32_t ipv4, uint16_t port) {
    NetSockAddr a{};
    a.family = 2;
    a.port_be = static_cast<uint16_t>((port >> 8) | (port << 8));
    a.addr_be = ipv4;
    return a;
}
