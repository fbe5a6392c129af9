/*
 * Reads the networking settings from environment variables on every call, with nothing cached, so
 * a change to the environment applies at the next socket created. An unset or empty variable
 * counts as absent and gives the default. Numeric settings must start with a positive decimal no
 * larger than 0x7FFFFFFF. KUZ_FAIL_BIND holds a comma-separated list of ports, each with an
 * optional negative code, and forces the result of binding those ports.
 */
#include "net_settings.h"

#include <cstdlib>
#include <cstring>

namespace kuz {

namespace {

const char* Env(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? v : nullptr;
}

uint32_t PositiveOr(const char* name, uint32_t fallback) {
    const char* v = Env(name);
    if (!v) return fallback;
    char* end = nullptr;
    unsigned long n = std::strtoul(v, &end, 10);
    // Trailing text is ignored, so "12ms" gives 12. A value of "0" falls back, and so does "-3",
    // because strtoul wraps it to a value above the limit.
    return (end != v && n > 0 && n <= 0x7FFFFFFFul) ? static_cast<uint32_t>(n) : fallback;
}

std::string TextOr(const char* name, const char* fallback) {
    const char* v = Env(name);
    return v ? v : fallback;
}

bool Equals(const char* name, const char* text) {
    const char* v = Env(name);
    return v && std::strcmp(v, text) == 0;
}

}  // namespace

std::string BindAddress() {
    return TextOr("KUZ_BIND_ADDR", "");
}

std::string StreamBindAddress() {
    return TextOr("KUZ_STREAM_BIND", "127.0.0.1");
}

bool LoopbackOnly() {
    // The loopback restriction is on unless the variable is exactly "0".
    return !Equals("KUZ_LOOPBACK_ONLY", "0");
}

uint32_t ConnectTimeoutS() {
    return PositiveOr("KUZ_CONNECT_TIMEOUT_S", kDefaultConnectTimeoutS);
}

uint32_t MaxFrame() {
    return PositiveOr("KUZ_MAX_FRAME", kDefaultMaxFrame);
}

int StreamSndBuf() {
    return static_cast<int>(PositiveOr("KUZ_SNDBUF", kDefaultStreamSndBuf));
}

std::string LogPath() {
    return TextOr("KUZ_LOG", "");
}

std::string NetemText() {
    return TextOr("KUZ_NETEM", "");
}

bool TrapAborts() {
    return Equals("QUIB_TRAP", "1");
}

int ForcedBindResultFrom(const char* list, int port) {
    if (!list) return 0;
    const char* p = list;
    while (*p) {
        char* end = nullptr;
        long listed = std::strtol(p, &end, 10);
        // An entry that does not start with a number, such as "x,80", is skipped, and parsing goes
        // on after its comma.
        if (end == p) {  // not a number: skip to the next entry
            const char* comma = std::strchr(p, ',');
            if (!comma) break;
            p = comma + 1;
            continue;
        }
        // An entry without ":code", or whose code is not negative, forces -2. With "80,443:-10",
        // port 80 gives -2, port 443 gives -10 and any other port gives 0.
        int result = -2;
        p = end;
        if (*p == ':') {
            long code = std::strtol(p + 1, &end, 10);
            if (end != p + 1 && code < 0) result = static_cast<int>(code);
            p = end;
        }
        if (listed == port) return result;
        const char* comma = std::strchr(p, ',');
        if (!comma) break;
        p = comma + 1;
    }
    return 0;
}

int ForcedBindResult(int port) {
    return ForcedBindResultFrom(Env("KUZ_FAIL_BIND"), port);
}

}  // namespace kuz
