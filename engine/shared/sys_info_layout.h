// The layout of "<pid>OS_SYS_INFO", the block that describes this engine instance (ports, limits,
// instance GUID, local addresses, the component table): byte offsets and the values the framework
// host writes. The framework host owns and fills the block; the relay reads it.
#pragma once

#include <cstdint>

namespace sys_info {
constexpr uint32_t kSize = 1264;
constexpr uint32_t kVersion = 0;
constexpr uint32_t kWord4 = 4;
constexpr uint32_t kWord8 = 8;
constexpr uint32_t kTcpPort = 14;
constexpr uint32_t kUdpPort = 16;
constexpr uint32_t kAltTcpPort = 24;    // u16, used in place of kTcpPort when nonzero
constexpr uint32_t kAltUdpPort = 26;    // u16, used in place of kUdpPort when nonzero
constexpr uint32_t kNotifyWindow = 28;  // u32 window handle; set by another party, if at all
constexpr uint32_t kConnectionLimit = 36;
constexpr uint32_t kTransferLimit = 38;
constexpr uint32_t kInstanceGuid = 40;
constexpr uint32_t kAddressCount = 106;
constexpr uint32_t kAddresses = 108;  // u32 local IPv4 addresses, network order
constexpr int kMaxAddresses = 32;
constexpr uint32_t kComponentCount = 236;
constexpr uint32_t kComponentTable = 240;
constexpr int kComponentRows = 32;
constexpr uint32_t kComponentRecordSize = 32;

constexpr uint32_t kWord4Value = 256;
constexpr uint32_t kWord8Value = 512;
constexpr uint16_t kConnectionLimitValue = 50;
constexpr uint16_t kTransferLimitValue = 64;
}  // namespace sys_info

static_assert(sys_info::kComponentTable + sys_info::kComponentRows * sys_info::kComponentRecordSize == sys_info::kSize);
