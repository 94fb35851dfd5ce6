/*
 * Checks the Win32 resource calls against a table installed with SetModuleResources. Each entry
 * gives a type, a name and the bytes, with the type and the name each held either as a number or
 * as a string. SetUp installs the table before every test and TearDown removes it, so lookups see
 * only these three entries.
 */
#include "platform/resources.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

const unsigned char trackBytes[] = {'E', 'x', 't', 'e', 'n', 'd'};
const unsigned char scrollText[] = {'h', 'e', 'l', 'l', 'o'};
const unsigned char ballBytes[] = {'B', 'M'};

// The numbered types are the standard values: 6 for strings, which LoadStringA reads, and 2 for
// RT_BITMAP.
const platform::ResourceData testResources[] = {
    {{0, "XM"}, {0, "TRACK"}, trackBytes, sizeof trackBytes},
    {{6, nullptr}, {1, nullptr}, scrollText, sizeof scrollText},
    {{2, nullptr}, {107, nullptr}, ballBytes, sizeof ballBytes},
};

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::SetModuleResources(testResources, std::size(testResources)); }
    void TearDown() override { platform::SetModuleResources(nullptr, 0); }
};

TEST_F(ResourcesTest, FindsNamedResourceOfCustomTypeCaseInsensitively) {
    // Lowercase type and name still find the uppercase entry.
    HRSRC found = FindResourceA(nullptr, "track", "xm");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(SizeofResource(nullptr, found), sizeof trackBytes);
    auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(nullptr, found)));
    EXPECT_EQ(std::memcmp(bytes, trackBytes, sizeof trackBytes), 0);
}

TEST_F(ResourcesTest, NumberedNamesMatchOnlyNumbers) {
    EXPECT_NE(FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCE(107), RT_BITMAP), nullptr);
    // A string of '#' and digits matches a numbered name, but bare digits do not.
    EXPECT_NE(FindResourceA(nullptr, "#107", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, "107", RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(108), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceA(nullptr, MAKEINTRESOURCE(107), RT_ICON), nullptr);
}

TEST_F(ResourcesTest, OtherModulesHaveNoResources) {
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    // Neither another module's name nor an arbitrary handle reaches the table.
    EXPECT_EQ(FindResourceA(reinterpret_cast<HMODULE>(0x1234), "TRACK", "XM"), nullptr);
}

TEST_F(ResourcesTest, LoadStringTruncatesToTheBufferAndTerminates) {
    char buffer[16];
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, sizeof buffer), 5);
    EXPECT_STREQ(buffer, "hello");
    // Four chars of room take three letters and the terminator, and the count leaves the
    // terminator out; the table's text holds no terminator of its own.
    EXPECT_EQ(LoadStringA(nullptr, 1, buffer, 4), 3);
    EXPECT_STREQ(buffer, "hel");
    EXPECT_EQ(LoadStringA(nullptr, 2, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(lstrlenA("hello"), 5);
}

} // namespace
