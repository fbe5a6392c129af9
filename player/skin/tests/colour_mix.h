// The blend the skin's toolbar pictures are expected to show, computed independently of the
// engine's own blending so that the tests can check it. Header only.
#pragma once

#include <cstdint>

namespace skin::testing {

// a x weight + b x (parts - weight) per channel, rounded.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight, uint32_t parts) {
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
        out |= ((ca * weight + cb * (parts - weight) + parts / 2) / parts) << shift;
    }
    return out;
}

}  // namespace skin::testing
