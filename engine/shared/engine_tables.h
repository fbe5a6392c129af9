// The engine library's own copies of the core and network function tables, and typed calls
// through them. Every call checks its slot: an unbound table makes each call a safe no-op
// that returns the entry's failure value, so nothing ever calls through a null entry.
#pragma once

#include <type_traits>

#include "outside_abi.h"

// Each slot holds a function address as a 32-bit word at the index named by CoreSlot; with 64
// slots, the highest slot used here, 21, lies inside the table.
extern uint32_t CoreTable[kFunctionTableSlots];
// Indexed by NetSlot, whose highest used slot is 32; a slot still 0 makes the matching Net*
// wrapper return its failure value instead of calling.
extern uint32_t NetTable[kFunctionTableSlots];

// True once the library's TS_XXXX filled the table.
bool CoreTableBound();
bool NetTableBound();

// Binding (at library load). 1 = bound, 0 = library or its TS_XXXX not found.
int BindCoreLibrary();
int BindNetLibrary();

// Fills a table from an already resolved TS_XXXX (tests and the in-process simulator).
int BindCoreTableFrom(TsXxxxTableFn ts_xxxx);
int BindNetTableFrom(TsXxxxTableFn ts_xxxx);
void UnbindTablesForTest();

template <class Fn>
inline Fn CoreEntry(int slot) {
    // Turns the slot's word back into a typed function pointer, widening through uintptr_t;
    // outside_abi.h asserts 4-byte pointers, so nothing is lost. A 0 word yields a null pointer,
    // which CallEntry tests. The slot index is used as given, with no range check.
    return reinterpret_cast<Fn>(static_cast<uintptr_t>(CoreTable[slot]));
}
template <class Fn>
inline Fn NetEntry(int slot) {
    // The same conversion for the network table; since several entries share one function type,
    // the slot constant alone decides which entry runs.
    return reinterpret_cast<Fn>(static_cast<uintptr_t>(NetTable[slot]));
}

// Calls a table's entry with the arguments, or returns the entry's failure value `unbound` when
// the slot is empty.
template <class Fn, class... Args>
inline std::invoke_result_t<Fn, Args...> CallEntry(Fn entry, std::invoke_result_t<Fn, Args...> unbound, Args... args) {
    // The result type is whatever Fn returns for these arguments, so `unbound` must convert to it:
    // nullptr for CoreAlloc, 0 or -1 for the int entries. Arguments are passed by value, exactly
    // as given.
    return entry ? entry(args...) : unbound;
}

// ---- core ----
inline void* CoreAlloc(uint32_t size) {
    // Both trailing words are passed as 0. A null result comes from an unbound table or from the
    // core's own failure, and the caller cannot tell which.
    return CallEntry(CoreEntry<CoreAllocFn>(kCoreAlloc), nullptr, size, 0, 0);
}
inline int CoreFree(void* block) {
    return CallEntry(CoreEntry<CoreFreeFn>(kCoreFree), 0, block, 0, 0);
}
inline int CorePostMessage(uint32_t target, uint32_t sender, uint32_t id, uint32_t p1 = 0, uint32_t p2 = 0,
                           uint32_t p3 = 0, uint32_t p4 = 0) {
    return CallEntry(CoreEntry<CorePostMessageFn>(kCorePostMessage), 0, target, sender, id, p1, p2, p3, p4);
}
inline int CoreGetMessage(FrameworkMessage* msg) {
    return CallEntry(CoreEntry<CoreGetMessageFn>(kCoreGetMessage), 0, msg);
}
inline int CoreShutdownQueue() {
    return CallEntry(CoreEntry<CoreShutdownQueueFn>(kCoreShutdownQueue), 0);
}
inline int CoreUnregisterObject(void* object) {
    return CallEntry(CoreEntry<CoreUnregisterObjectFn>(kCoreUnregisterObject), 0, object);
}
inline int CoreWait(void* event, uint32_t ms) {
    // Unbound gives -1 here, unlike the 0 that most core wrappers return.
    return CallEntry(CoreEntry<CoreWaitFn>(kCoreWait), -1, event, ms);
}
inline int CoreLogText(const char* text) {
    // The two leading words of both log entries are always 0; only the text or format carries
    // content.
    return CallEntry(CoreEntry<CoreLogTextFn>(kCoreLogText), 0, 0, 0, text);
}
template <class... Args>
inline int CoreLogPrintf(const char* format, Args... args) {
    // The format and arguments go unchanged to the variadic entry, so each argument must be a type
    // a printf-style format accepts, such as a const char* rather than a std::string.
    return CallEntry(CoreEntry<CoreLogPrintfFn>(kCoreLogPrintf), 0, 0, 0, format, args...);
}
inline int CoreRegisterNetMessageBase(uint32_t base) {
    return CallEntry(CoreEntry<CoreRegisterNetMessageBaseFn>(kCoreRegisterNetMessageBase), 0, base);
}
inline int CoreRegisterMessageBase(uint32_t base) {
    return CallEntry(CoreEntry<CoreRegisterMessageBaseFn>(kCoreRegisterMessageBase), 0, base);
}
inline int CoreSetTimer(uint32_t ms, uint32_t repeat, uint32_t target, uint32_t sender, uint32_t id, uint32_t p1 = 0,
                        uint32_t p2 = 0, uint32_t p3 = 0, uint32_t p4 = 0) {
    // Unbound gives -1, which a caller can test before keeping the result as the id it later hands
    // to CoreKillTimer.
    return CallEntry(CoreEntry<CoreSetTimerFn>(kCoreSetTimer), -1, ms, repeat, target, sender, id, p1, p2, p3, p4);
}
inline int CoreKillTimer(int timer_id) {
    return CallEntry(CoreEntry<CoreKillTimerFn>(kCoreKillTimer), 0, timer_id);
}
inline int CoreCreateSharedBlock(SharedBlockDesc* desc) {
    // The three shared-block wrappers share CoreSharedBlockFn and differ only in slot; each gives
    // -1 when unbound.
    return CallEntry(CoreEntry<CoreSharedBlockFn>(kCoreCreateSharedBlock), -1, desc);
}
inline int CoreOpenSharedBlock(SharedBlockDesc* desc) {
    return CallEntry(CoreEntry<CoreSharedBlockFn>(kCoreOpenSharedBlock), -1, desc);
}
inline int CoreCloseSharedBlock(SharedBlockDesc* desc) {
    return CallEntry(CoreEntry<CoreSharedBlockFn>(kCoreCloseSharedBlock), -1, desc);
}

// ---- network ----
inline int NetStartup() {
    // Both startup words are passed as 0.
    return CallEntry(NetEntry<NetStartupFn>(kNetStartup), 0, 0, 0);
}
inline int NetCleanup() {
    return CallEntry(NetEntry<NetCleanupFn>(kNetCleanup), 0);
}
inline int NetCreateBoundSocket(int kind, int port) {
    // Unbound gives -1, distinct from the kNetPortInUse (-2) and kNetRetryable (-3) results a
    // bound entry can return.
    return CallEntry(NetEntry<NetCreateBoundSocketFn>(kNetCreateBoundSocket), -1, kind, port, 0);
}
inline int NetCreateSocket(int kind) {
    return CallEntry(NetEntry<NetCreateSocketFn>(kNetCreateSocket), -1, kind, 0, 0);
}
inline int NetConnect(int socket, const NetSockAddr* to) {
    return CallEntry(NetEntry<NetConnectFn>(kNetConnect), 0, socket, to);
}
inline int NetSetHandler(int socket, void* handler) {
    return CallEntry(NetEntry<NetSetHandlerFn>(kNetSetHandler), 0, socket, handler);
}
inline int NetClose(int socket) {
    // Close, receive start, destroy and pending-send count all share NetSocketFn; passing the
    // wrong slot constant would still compile.
    return CallEntry(NetEntry<NetSocketFn>(kNetClose), 0, socket);
}
inline int NetSend(int socket, const void* data, uint32_t length) {
    return CallEntry(NetEntry<NetSendFn>(kNetSend), 0, socket, data, length);
}
inline int NetStartReceive(int socket) {
    return CallEntry(NetEntry<NetSocketFn>(kNetStartReceive), 0, socket);
}
inline int NetStreamStartReceive(int socket) {
    return CallEntry(NetEntry<NetSocketFn>(kNetStreamStartReceive), 0, socket);
}
inline int NetSendTo(int socket, const void* data, uint32_t length, const NetSockAddr* to) {
    return CallEntry(NetEntry<NetSendToFn>(kNetSendTo), 0, socket, data, length, to);
}
inline int NetPostReceiveFrom(int socket, uint32_t max_length) {
    return CallEntry(NetEntry<NetPostReceiveFromFn>(kNetPostReceiveFrom), 0, socket, max_length);
}
inline int NetFreeBuffer(void* buffer) {
    return CallEntry(NetEntry<NetFreeBufferFn>(kNetFreeBuffer), 0, buffer);
}
inline int NetDestroySocket(int socket) {
    return CallEntry(NetEntry<NetSocketFn>(kNetDestroySocket), 0, socket);
}
inline int NetConnectionCount() {
    return CallEntry(NetEntry<NetConnectionCountFn>(kNetConnectionCount), 0);
}
inline int NetGetPeerAddress(int socket, NetSockAddr* address) {
    // The length passed is sizeof(NetSockAddr), the 16 bytes of the sockaddr_in layout the entry
    // fills.
    return CallEntry(NetEntry<NetAddressFn>(kNetGetPeerAddress), -1, socket, address, sizeof(NetSockAddr));
}
inline int NetGetLocalAddress(int socket, NetSockAddr* address) {
    return CallEntry(NetEntry<NetAddressFn>(kNetGetLocalAddress), -1, socket, address, sizeof(NetSockAddr));
}
inline int NetPendingSendCount(int socket) {
    return CallEntry(NetEntry<NetSocketFn>(kNetPendingSendCount), 0, socket);
}
inline int NetStreamSend(int socket, const void* data, uint32_t length) {
    return CallEntry(NetEntry<NetSendFn>(kNetStreamSend), 0, socket, data, length);
}
inline int NetSetSocketValue(int socket, int value) {
    return CallEntry(NetEntry<NetSetSocketValueFn>(kNetSetSocketValue), 0, socket, value);
}
