// Text conversions, integer parsing and the window-property name.
#include <gtest/gtest.h>

#include "control_atom_name.h"
#include "exceptions.h"
#include "str_to_int.h"
#include "text_convert.h"

namespace tk {
namespace {

TEST(StrToInt, AcceptsDecimalAndDollarHexOnly) {
    struct Case {
        const wchar_t* text;
        bool ok;
        int value;
    };
    // Only decimal with an optional sign and '$'-prefixed hex are accepted. A leading space,
    // trailing letters, a bare sign or '$', and a '0x' prefix all fail. Hex may fill 32 bits and
    // wraps, so $ffffffff is -1. Decimal above INT32_MAX and nine hex digits overflow and fail.
    const Case cases[] = {
        {L"0", true, 0},
        {L"+42", true, 42},
        {L"-2147483648", true, INT32_MIN},
        {L"2147483647", true, INT32_MAX},
        {L"2147483648", false, 0},
        {L"$FF", true, 255},
        {L"$ffffffff", true, -1},
        {L"$123456789", false, 0},
        {L"$", false, 0},
        {L"", false, 0},
        {L"12a", false, 0},
        {L" 1", false, 0},
        {L"-", false, 0},
        {L"0x10", false, 0},
    };
    for (const Case& c : cases) {
        // The row index comes from the pointer difference into cases, so a failure names its row.
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        // StrToIntDef returns the fallback 777 on exactly the rows where StrToInt throws
        // EConvertError.
        EXPECT_EQ(StrToIntDef(c.text, 777), c.ok ? c.value : 777);
        if (c.ok) EXPECT_EQ(StrToInt(c.text), c.value);
        else EXPECT_THROW(StrToInt(c.text), EConvertError);
    }
}

TEST(TextConvert, Utf8RoundTripOfPlayerTexts) {
    const std::string utf8 = "\xe7\x89\x88\xe6\x9c\xac\xef\xbc\x9aV1.40";  // 版本：V1.40
    std::wstring wide = Utf8ToWide(utf8);
    // The three non-ASCII characters take one wide unit each and "V1.40" takes five, giving 8.
    ASSERT_EQ(wide.size(), 8u);
    EXPECT_EQ(wide[0], static_cast<wchar_t>(0x7248));
    EXPECT_EQ(WideToUtf8(wide), utf8);
    // A malformed byte becomes U+FFFD, and decoding carries on with the next byte.
    EXPECT_EQ(Utf8ToWide("\xff"
                         "a"),
              std::wstring(L"\xfffd"
                           L"a"));  // malformed byte
}

TEST(TextConvert, AsciiCaseFoldingLeavesOtherCharactersAlone) {
    EXPECT_TRUE(SameTextAscii(L"SimpleText", L"simpletext"));
    EXPECT_FALSE(SameTextAscii(L"abc", L"abd"));
    std::wstring chinese = Utf8ToWide("\xe6\x92\xad\xe6\x94\xbe");
    // Only A-Z are folded; the non-ASCII suffix must come through unchanged.
    EXPECT_EQ(AsciiLowerCase(L"TPanel" + chinese), L"tpanel" + chinese);
    EXPECT_EQ(AsciiUpperCase(L"tform1_skindata1"), L"TFORM1_SKINDATA1");
}

TEST(ControlAtomName, ModuleAndThreadAsEightUpperHexDigits) {
    // The module handle and then the thread id follow the prefix, each zero-padded to eight
    // upper-case hex digits: 0x400000 gives 00400000 and 0x2a gives 0000002A.
    EXPECT_EQ(ControlAtomName(0x400000, 0x2a), "ControlOfs004000000000002A");
    EXPECT_EQ(ControlAtomName(0xDEADBEEF, 0xFFFFFFFF), "ControlOfsDEADBEEFFFFFFFFF");
}

}  // namespace
}  // namespace tk
