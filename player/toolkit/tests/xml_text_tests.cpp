// Declarations, encodings and XPath literals of the XML wrapper.
#include <gtest/gtest.h>

#include "xml_text.h"

namespace tk {
namespace {

TEST(XmlText, DeclarationAndCodePage) {
    struct Case {
        const char* bytes;
        bool present;
        const char* version;
        const char* encoding;
        unsigned codePage;
    };
    // Rows cover double and single quotes, a UTF-8 BOM and leading spaces before the declaration,
    // spaces around '=', no encoding, no declaration, a processing instruction that only starts
    // with "xml", and an unterminated declaration. A missing encoding maps to 65001 like utf-8,
    // GB2312 and GBK share 936, and an unknown name gives 0.
    const Case cases[] = {
        {"<?xml version=\"1.0\" encoding=\"GB2312\"?><scj/>", true, "1.0", "GB2312", 936},
        {"\xEF\xBB\xBF<?xml version='1.0' encoding='utf-8'?><a/>", true, "1.0", "utf-8", 65001},
        {"  <?xml version = \"1.0\"  encoding = \"GBK\" ?>\r\n<root/>", true, "1.0", "GBK", 936},
        {"<?xml version=\"1.0\"?><root/>", true, "1.0", "", 65001},
        {"<root/>", false, "", "", 65001},
        {"<?xml-stylesheet href=\"a\"?><root/>", false, "", "", 65001},
        {"<?xml version=\"1.0\" encoding=\"GB18030\"?>", true, "1.0", "GB18030", 54936},
        {"<?xml version=\"1.0\" encoding=\"KOI8-R\"?>", true, "1.0", "KOI8-R", 0},
        {"<?xml version=\"1.0\" encoding=\"GB2312\"", false, "", "", 65001},  // unterminated
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        // The declaration is parsed from raw bytes. The code page is then looked up from the
        // parsed encoding string alone.
        XmlDeclaration d = ParseXmlDeclaration(c.bytes);
        EXPECT_EQ(d.present, c.present);
        EXPECT_EQ(d.version, c.version);
        EXPECT_EQ(d.encoding, c.encoding);
        EXPECT_EQ(CodePageForEncoding(d.encoding), c.codePage);
    }
}

TEST(XmlText, EncodingAttributeRemovedAndDeclarationDropped) {
    // Only the encoding attribute and the whitespace before it are removed. Other attributes and
    // the quote style stay, and an encoding attribute on an ordinary element is left alone.
    EXPECT_EQ(RemoveEncodingAttribute(L"<?xml version=\"1.0\" encoding=\"GB2312\"?><scj/>"),
              L"<?xml version=\"1.0\"?><scj/>");
    EXPECT_EQ(RemoveEncodingAttribute(L"<?xml version='1.0' encoding = 'GBK' standalone='yes'?><a/>"),
              L"<?xml version='1.0' standalone='yes'?><a/>");
    EXPECT_EQ(RemoveEncodingAttribute(L"<root encoding=\"x\"/>"), L"<root encoding=\"x\"/>");  // not a declaration
    // Dropping the declaration also drops the line break that follows it. Text with no declaration
    // comes back unchanged.
    EXPECT_EQ(DropXmlDeclaration(L"<?xml version=\"1.0\"?>\r\n<root/>"), L"<root/>");
    EXPECT_EQ(DropXmlDeclaration(L"<root/>"), L"<root/>");
}

TEST(XmlText, XPathLiteralsForEveryName) {
    // Double quotes are preferred. Single quotes are used when the text holds a double quote. Text
    // with both kinds is split into a concat of pieces, each quoted with the kind it does not
    // contain.
    EXPECT_EQ(XPathLiteral(L"CCTV-1"), L"\"CCTV-1\"");
    EXPECT_EQ(XPathLiteral(L"say \"hi\""), L"'say \"hi\"'");
    EXPECT_EQ(XPathLiteral(L"it's"), L"\"it's\"");
    EXPECT_EQ(XPathLiteral(L"a\"b'c"), L"concat(\"a\", '\"', \"b'c\")");
    EXPECT_EQ(XPathLiteral(L"\"'"), L"concat('\"', \"'\")");
    EXPECT_EQ(XPathLiteral(L""), L"\"\"");
}

}  // namespace
}  // namespace tk
