/*
 * Prints the "sysinfo" line from a fixed-layout buffer: scalar fields at set offsets, an address
 * list and a table of 32-byte component rows. No size is passed, so the buffer must cover every
 * row read; with 32 rows that is 240 + 32*32 = 1264 bytes.
 */
#include "sys_info_report.h"

#include <string>

#include "guid_text.h"
#include "ipv4_text.h"
#include "json_line.h"
#include "packets/wire_bytes.h"

void PrintSysInfo(const uint8_t* b) {
    std::string addrs = "[";
    const unsigned count = ReadU16(b + 106);
    // The stored count is capped at 32. Thirty-two addresses starting at 108 end at 236, where the
    // row count begins.
    for (unsigned i = 0; i < count && i < 32; ++i) {
        if (i) addrs += ", ";
        addrs += JsonString(IPv4Text(ReadU32(b + 108 + 4 * i)));
    }
    addrs += "]";
    std::string components = "[";
    const int32_t rows = static_cast<int32_t>(ReadU32(b + 236));
    // The count is read as signed, so a negative value prints no rows but is still reported as is
    // in "rows". Above 32, only 32 rows are printed.
    for (int32_t i = 0; i < rows && i < 32; ++i) {
        const uint8_t* row = b + 240 + 32 * i;
        if (i) components += ", ";
        components += JsonObject()
                          .Str("guid", GuidBraceText(row))
                          .Int("type", static_cast<int32_t>(ReadU32(row + 16)))
                          .Str("handle", Hex32(ReadU32(row + 20)))
                          .Str("block", Hex32(ReadU32(row + 24)))
                          .Str("module", Hex32(ReadU32(row + 28)))
                          .Text();
    }
    components += "]";
    PrintEvent("sysinfo", JsonObject()
                              .Str("version", Hex32(ReadU32(b)))
                              .Int("w4", ReadU32(b + 4))
                              .Int("w8", ReadU32(b + 8))
                              .Int("tcp", ReadU16(b + 14))
                              .Int("udp", ReadU16(b + 16))
                              .Int("alt_tcp", ReadU16(b + 24))
                              .Int("alt_udp", ReadU16(b + 26))
                              .Str("notify", Hex32(ReadU32(b + 28)))
                              .Int("conn_limit", ReadU16(b + 36))
                              .Int("transfer_limit", ReadU16(b + 38))
                              .Str("instance", GuidBraceText(b + 40))
                              .Raw("addrs", addrs)
                              .Int("rows", rows)
                              .Raw("components", components));
}
