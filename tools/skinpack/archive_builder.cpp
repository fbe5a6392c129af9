/*
 * Builds the bytes of a skin archive: a little-endian version and name-list length, any unread
 * bytes padded up to the list offset, the CRLF-joined member names, one 32-bit size per member,
 * then the member bytes and any trailing bytes. Each optional field of ArchiveSpec replaces the
 * value derived from the members, so the built bytes can disagree with the members they hold.
 * BuildPackage compresses such an archive with PackLzh behind an unpacked-size field, and
 * PayloadOf puts a package behind its own length.
 */
#include "archive_builder.h"

#include <algorithm>

#include "lzh_encoder.h"

namespace skinpack {
namespace {

// Little-endian, low byte first: 258 gives 02 01 00 00 and -1 gives FF FF FF FF.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(bits >> shift));
}

void PutText(std::vector<uint8_t>& out, const std::string& text) {
    out.insert(out.end(), text.begin(), text.end());
}

std::string JoinedNames(const std::vector<Member>& members) {
    std::string list;
    // Names are separated by CRLF with none after the last: {"a.ini", "b.bmp"} gives
    // "a.ini\r\nb.bmp".
    for (size_t i = 0; i < members.size(); ++i) list += (i ? "\r\n" : "") + members[i].name;
    return list;
}

std::vector<int32_t> MemberSizes(const std::vector<Member>& members) {
    std::vector<int32_t> sizes;
    for (const Member& member : members) sizes.push_back(static_cast<int32_t>(member.bytes.size()));
    return sizes;
}

}  // namespace

// Byte offset of the name list, chosen by version; any version other than these two uses 16.
size_t ListOffset(int32_t version) {
    switch (version) {
        case 30000:
            return 272;
        case 40000:
            return 96;
        default:
            return 16;
    }
}

std::vector<uint8_t> BuildArchive(const ArchiveSpec& spec) {
    const std::string list = spec.nameList.value_or(JoinedNames(spec.members));
    std::vector<uint8_t> out;
    PutInt32(out, spec.version);
    PutInt32(out, spec.listLength.value_or(static_cast<int32_t>(list.size())));
    out.insert(out.end(), spec.unread.begin(), spec.unread.end());
    // Pads with skippedByte up to the list offset; unread bytes that already run past it are kept
    // whole and the list follows them directly.
    out.resize(std::max(out.size(), spec.listOffset.value_or(ListOffset(spec.version))), spec.skippedByte);
    PutText(out, list);
    for (int32_t size : spec.sizes.value_or(MemberSizes(spec.members))) PutInt32(out, size);
    for (const Member& member : spec.members) PutText(out, member.bytes);
    PutText(out, spec.trailing);
    // Truncation only shortens: a truncateTo at or beyond the built size leaves the archive whole.
    if (spec.truncateTo && *spec.truncateTo < out.size()) out.resize(*spec.truncateTo);
    return out;
}

std::vector<uint8_t> BuildPackage(const ArchiveSpec& spec, const PackageSpec& package) {
    std::vector<uint8_t> archive = BuildArchive(spec);
    std::vector<uint8_t> packed = PackLzh(archive);
    std::vector<uint8_t> out;
    PutInt32(out, package.unpackedSize.value_or(static_cast<int32_t>(archive.size())));
    // The default stream is PackLzh's output without its first 4 bytes; a given stream replaces it
    // entirely, and streamTruncateTo then cuts either.
    std::vector<uint8_t> stream = package.stream.value_or(std::vector<uint8_t>(packed.begin() + 4, packed.end()));
    if (package.streamTruncateTo && *package.streamTruncateTo < stream.size()) stream.resize(*package.streamTruncateTo);
    out.insert(out.end(), stream.begin(), stream.end());
    return out;
}

std::vector<uint8_t> PayloadOf(const std::vector<uint8_t>& package) {
    // Puts the package's byte count in front, low byte first: a 300-byte package starts 2C 01 00
    // 00.
    std::vector<uint8_t> out(4 + package.size());
    const uint32_t size = static_cast<uint32_t>(package.size());
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<uint8_t>(size >> (8 * i));
    std::copy(package.begin(), package.end(), out.begin() + 4);
    return out;
}

}  // namespace skinpack
