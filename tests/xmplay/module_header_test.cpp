// What xmplay reads from the header bytes itself: the signature and a printable title.
#include "tools/xmplay/module_header.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace xmplay;

// Copies every char of text, so a NUL kept inside an explicit-length std::string reaches the
// parser as a byte.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// The 17-byte signature "Extended Module: " is case-sensitive and includes its trailing space; any
// shorter buffer, even an empty one, fails.
TEST(ModuleHeader, SignatureMustMatchExactly) {
    EXPECT_TRUE(HasXmSignature(Bytes("Extended Module: ")));
    EXPECT_TRUE(HasXmSignature(Bytes("Extended Module: title")));
    EXPECT_FALSE(HasXmSignature(Bytes("Extended module: title")));
    EXPECT_FALSE(HasXmSignature(Bytes("Extended Module:")));
    EXPECT_FALSE(HasXmSignature({}));
}

// At most 20 title characters are kept, as the last case shows. Trailing spaces are trimmed, a NUL
// ends the title, and a tab or byte 0x80 becomes '?'.
TEST(ModuleHeader, TitleIsTrimmedAndPrintable) {
    struct Case {
        std::string bytes;
        std::string title;
    };
    const Case cases[] = {
        {"Extended Module: Song title          \x1a", "Song title"},
        {std::string("Extended Module: zero\0 after", 29), "zero"},
        {"Extended Module: tab\there\x80", "tab?here?"},
        {"Extended Module:                     \x1a", ""},
        {"Extended Module: cut", "cut"},
        {"Extended Module: ", ""},
        {"short", ""},
        {"Extended Module: twenty characters!!XXXX", "twenty characters!!X"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModuleTitle(Bytes(c.bytes)), c.title) << c.bytes;
}

} // namespace
