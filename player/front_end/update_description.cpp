/*
 * Classifies a downloaded update description, judges the server list it carries, and steps through
 * that list by index. JudgeServerList checks each entry's value with IsWellFormedAddress. That
 * function accepts only an http or https URL with a non-empty host and an optional port from 1 to
 * 65535. NextServerIndex returns -1 once the list is used up.
 */
#include "update_description.h"

namespace zentavo {

bool IsUpdateDescription(const DescriptionSections& sections) {
    // If any one of the three sections is present, the description counts as an update.
    return sections.upgradeInfo || sections.serverDate || sections.servers;
}

ServerListVerdict JudgeServerList(const ServerList& remote) {
    // An empty list gets its own verdict, and one bad address makes the whole list Damaged.
    if (remote.empty()) return ServerListVerdict::Empty;
    for (const auto& entry : remote)
        if (!IsWellFormedAddress(entry.second)) return ServerListVerdict::Damaged;
    return ServerListVerdict::Usable;
}

bool IsWellFormedAddress(const std::wstring& address) {
    for (wchar_t c : address)
        if (c <= L' ' || c == 0x7F) return false;
    std::wstring lower;
    for (wchar_t c : address.substr(0, 8)) lower += static_cast<wchar_t>(c >= L'A' && c <= L'Z' ? c + 32 : c);
    size_t hostStart;
    if (lower.rfind(L"http://", 0) == 0) hostStart = 7;
    else if (lower.rfind(L"https://", 0) == 0) hostStart = 8;
    else return false;
    const size_t authorityEnd = address.find_first_of(L"/?#", hostStart);
    const std::wstring authority =
        address.substr(hostStart, authorityEnd == std::wstring::npos ? std::wstring::npos : authorityEnd - hostStart);
    // The port's colon comes after the host, also after a bracketed IPv6 host.
    const size_t bracket = authority.rfind(L']');
    size_t colon = authority.rfind(L':');
    // In "[::1]:80" the last colon follows the ']' and marks the port; in "[::1]" it lies inside
    // the brackets, so there is no port.
    if (bracket != std::wstring::npos && colon != std::wstring::npos && colon < bracket) colon = std::wstring::npos;
    if (authority.substr(0, colon).empty()) return false;
    if (colon == std::wstring::npos) return true;
    const std::wstring port = authority.substr(colon + 1);
    // At most 5 digits means the value cannot overflow, and the range test below still rejects
    // "99999" and "0".
    if (port.empty() || port.size() > 5) return false;
    unsigned value = 0;
    for (wchar_t c : port) {
        if (c < L'0' || c > L'9') return false;
        value = value * 10 + static_cast<unsigned>(c - L'0');
    }
    return value >= 1 && value <= 65535;
}

int NextServerIndex(int index, std::size_t count) {
    if (index < 0) return -1;
    std::size_t next = static_cast<std::size_t>(index) + 1;
    // For example, index 2 with count 3 gives -1, and so does any index with count 0.
    return next < count ? static_cast<int>(next) : -1;
}

}  // namespace zentavo
