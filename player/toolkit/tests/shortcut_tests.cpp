// Menu shortcuts as text and back.
#include <gtest/gtest.h>

#include "shortcut.h"

namespace tk {
namespace {

TEST(ShortCut, TextOfShortCuts) {
    struct Case {
        TShortCut shortCut;
        const wchar_t* text;
    };
    // Each row pairs a shortcut with its expected text. Modifiers are expected in the order Shift,
    // Ctrl, Alt, whatever order the flags were combined in. A zero shortcut gives empty text, and
    // so does a key that has no name, even when it carries a modifier.
    const Case cases[] = {
        {ShortCut('O', scCtrl), L"Ctrl+O"},
        {ShortCut(0x73, scAlt), L"Alt+F4"},
        {ShortCut(0x2E, scShift | scCtrl), L"Shift+Ctrl+Del"},
        {ShortCut(0x87, scNone), L"F24"},
        {ShortCut('5', scAlt | scCtrl | scShift), L"Shift+Ctrl+Alt+5"},
        {0, L""},
        {ShortCut(0xE5, scCtrl), L""},  // a key without a name
    };
    // Streaming the shortcut value into the failure message shows which row failed.
    for (const Case& c : cases) EXPECT_EQ(ShortCutToText(c.shortCut), c.text) << c.shortCut;
}

TEST(ShortCut, TextIsReadBackIgnoringCase) {
    struct Case {
        const wchar_t* text;
        TShortCut shortCut;
    };
    // Parsing ignores case. Empty text, a modifier with nothing after it, an unknown key name or a
    // key past the named range all give 0 rather than an error.
    const Case cases[] = {
        {L"ALT+F4", ShortCut(0x73, scAlt)},
        {L"ctrl+o", ShortCut('O', scCtrl)},
        {L"Shift+Ctrl+Del", ShortCut(0x2E, scShift | scCtrl)},
        {L"Enter", ShortCut(0x0D, scNone)},
        {L"", 0},
        {L"Ctrl+", 0},
        {L"Ctrl+Nothing", 0},
        {L"F25", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextToShortCut(c.text), c.shortCut) << testing::PrintToString(std::wstring(c.text));
    // The round trip checks that ShortCutToText's output parses back to the same value.
    for (TShortCut s : {ShortCut('Z', scAlt), ShortCut(0x24, scShift), ShortCut(0x70, scCtrl | scAlt)})
        EXPECT_EQ(TextToShortCut(ShortCutToText(s)), s);
}

}  // namespace
}  // namespace tk
