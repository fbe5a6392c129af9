/*
 * Finds and edits the XML declaration by plain string scanning. FindDeclaration locates the
 * leading "<?xml ... ?>" in both byte and wide strings, and the other functions build on it.
 * ParseXmlDeclaration reads version and encoding from raw bytes, RemoveEncodingAttribute and
 * DropXmlDeclaration rewrite decoded text, and CodePageForEncoding maps the encoding name to a
 * code page number. XPathLiteral stands apart and quotes text for XPath expressions.
 */
#include "xml_text.h"

#include <cctype>

namespace tk {
namespace {
std::string Lower(std::string text) {
    // The cast to unsigned char comes first because std::tolower needs a value representable as
    // unsigned char.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsSpace(wchar_t c) {
    return c == L' ' || c == L'\t' || c == L'\r' || c == L'\n';
}

// The value of pseudo-attribute `name` inside the declaration text, or "" when absent.
std::string PseudoAttribute(const std::string& declaration, const std::string& name) {
    // The name counts only after whitespace, so "version" inside "xversion" is passed over. Then
    // come optional whitespace, '=', optional whitespace and a quoted value; encoding = 'GBK'
    // yields "GBK".
    size_t at = 0;
    while ((at = declaration.find(name, at)) != std::string::npos) {
        bool boundary = at > 0 && std::isspace(static_cast<unsigned char>(declaration[at - 1]));
        size_t p = at + name.size();
        while (p < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[p]))) ++p;
        if (boundary && p < declaration.size() && declaration[p] == '=') {
            ++p;
            while (p < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[p]))) ++p;
            if (p < declaration.size() && (declaration[p] == '"' || declaration[p] == '\'')) {
                size_t end = declaration.find(declaration[p], p + 1);
                if (end != std::string::npos) return declaration.substr(p + 1, end - p - 1);
            }
        }
        // The search goes on past this occurrence and any blanks after it, so a match without '='
        // or without a closing quote does not stop a later match from being found.
        at = p;
    }
    return std::string();
}

// [start, end) of the leading declaration "<?xml ... ?>" in text, skipping leading blanks.
template <class S>
bool FindDeclaration(const S& text, size_t& start, size_t& end) {
    start = 0;
    while (start < text.size() &&
           (text[start] == ' ' || text[start] == '\t' || text[start] == '\r' || text[start] == '\n'))
        ++start;
    // At least six characters are needed from start: "<?xml" and the character after it.
    if (text.size() < start + 6) return false;
    const char prefix[] = "<?xml";
    for (size_t i = 0; i < 5; ++i)
        if (text[start + i] != static_cast<typename S::value_type>(prefix[i])) return false;
    auto next = text[start + 5];
    // The character after "<?xml" must be a blank or '?', which rules out names such as
    // "<?xml-stylesheet".
    if (!(next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '?')) return false;
    // The first "?>" ends the declaration and end points just past it; text without one has no
    // declaration.
    for (size_t i = start + 5; i + 1 < text.size(); ++i)
        if (text[i] == '?' && text[i + 1] == '>') {
            end = i + 2;
            return true;
        }
    return false;
}
}  // namespace

XmlDeclaration ParseXmlDeclaration(const std::string& bytes) {
    XmlDeclaration result;
    size_t start = 0, end = 0;
    // A UTF-8 byte-order mark is skipped. Input shorter than three bytes just fails the
    // comparison.
    std::string text = bytes.compare(0, 3, "\xEF\xBB\xBF") == 0 ? bytes.substr(3) : bytes;
    if (!FindDeclaration(text, start, end)) return result;
    std::string declaration = text.substr(start, end - start);
    result.present = true;
    result.version = PseudoAttribute(declaration, "version");
    result.encoding = PseudoAttribute(declaration, "encoding");
    return result;
}

unsigned CodePageForEncoding(const std::string& name) {
    std::string n = Lower(name);
    // Names are compared without case, and an absent name means UTF-8, the XML default.
    if (n.empty() || n == "utf-8" || n == "utf8") return 65001;
    if (n == "gb2312" || n == "gbk" || n == "cp936" || n == "windows-936" || n == "x-gbk") return 936;
    if (n == "gb18030") return 54936;
    return 0;
}

std::wstring RemoveEncodingAttribute(const std::wstring& text) {
    size_t start = 0, end = 0;
    if (!FindDeclaration(text, start, end)) return text;
    std::wstring declaration = text.substr(start, end - start);
    for (size_t at = declaration.find(L"encoding"); at != std::wstring::npos;
         at = declaration.find(L"encoding", at + 1)) {
        // Only an occurrence after whitespace is the attribute name. Other occurrences, and those
        // not followed by '=' and a quote, are skipped.
        if (at == 0 || !IsSpace(declaration[at - 1])) continue;
        size_t p = at + 8;
        while (p < declaration.size() && IsSpace(declaration[p])) ++p;
        if (p >= declaration.size() || declaration[p] != L'=') continue;
        ++p;
        while (p < declaration.size() && IsSpace(declaration[p])) ++p;
        if (p >= declaration.size() || (declaration[p] != L'"' && declaration[p] != L'\'')) continue;
        size_t close = declaration.find(declaration[p], p + 1);
        // With no closing quote the text is returned unchanged.
        if (close == std::wstring::npos) break;
        // The whitespace before the name goes with it, so <?xml version="1.0" encoding="GBK"?>
        // becomes <?xml version="1.0"?>.
        size_t from = at;
        while (from > 0 && IsSpace(declaration[from - 1])) --from;
        declaration.erase(from, close + 1 - from);
        break;
    }
    return text.substr(0, start) + declaration + text.substr(end);
}

std::wstring DropXmlDeclaration(const std::wstring& text) {
    size_t start = 0, end = 0;
    if (!FindDeclaration(text, start, end)) return text;
    while (end < text.size() && (text[end] == L'\r' || text[end] == L'\n')) ++end;
    return text.substr(end);
}

std::wstring XPathLiteral(const std::wstring& text) {
    if (text.find(L'"') == std::wstring::npos) return L"\"" + text + L"\"";
    if (text.find(L'\'') == std::wstring::npos) return L"'" + text + L"'";
    // Both quote kinds: double-quoted pieces joined with '"' for each double quote.
    std::wstring result = L"concat(";
    size_t start = 0;
    bool first = true;
    // Splits at each double quote. For example, a"b'c becomes concat("a", '"', "b'c"). Empty
    // pieces, such as between two adjacent double quotes, are left out.
    for (;;) {
        size_t quote = text.find(L'"', start);
        std::wstring piece = text.substr(start, quote == std::wstring::npos ? std::wstring::npos : quote - start);
        if (!piece.empty()) {
            result += (first ? L"" : L", ") + (L"\"" + piece + L"\"");
            first = false;
        }
        if (quote == std::wstring::npos) break;
        // Each double quote becomes the single-quoted literal '"'.
        result += (first ? L"" : L", ") + std::wstring(L"'\"'");
        first = false;
        start = quote + 1;
    }
    return result + L")";
}

}  // namespace tk
