// The resources of data/linked.rc, compiled by rc into this test program, are found through the
// Win32 resource calls as the intro finds its own.
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(LinkedResourcesTest, TheScriptsResourcesAreThereAtStartUp) {
    HMODULE module = GetModuleHandleA(nullptr);

    HRSRC ball = FindResourceA(module, MAKEINTRESOURCE(107), RT_BITMAP);
    ASSERT_NE(ball, nullptr);
    auto* dib = static_cast<const unsigned char*>(LockResource(LoadResource(module, ball)));
    EXPECT_EQ(dib[0], 40) << "a packed DIB starts with its 40-byte info header";
    EXPECT_EQ(SizeofResource(module, ball), 1654u - 14u);

    EXPECT_NE(LoadIconA(module, MAKEINTRESOURCE(108)), nullptr);

    HRSRC track = FindResourceA(module, "TRACK", "XM");
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(SizeofResource(module, track), 27u);
    EXPECT_EQ(std::memcmp(LockResource(LoadResource(module, track)), "Extended Module", 15), 0);

    char text[64];
    EXPECT_EQ(LoadStringA(module, 1, text, sizeof text), 18);
    EXPECT_STREQ(text, "Tab\there, \"quoted\"");
    EXPECT_EQ(LoadStringA(module, 2, text, sizeof text), 6);
}

} // namespace
