/*
 * Exercises the cursor, icon and stock-object calls of the Win32 layer. ShowCursor's display count
 * is checked against the headless backend's cursor flag; LoadCursorA and LoadIconA are tried on
 * standard names and on icon groups installed with SetModuleResources; GetStockObject must hand
 * out fixed, distinct handles. Repeated loads of the same name are expected to return the same
 * handle.
 */
#include "platform/headless_backend.h"
#include "platform/resources.h"
#include "platform/win32.h"
#include "windowing.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

// An icon file with one 16-byte entry (the image itself is not looked at).
const unsigned char iconFile[22] = {0, 0, 1, 0, 1, 0, 32, 32};
// Byte 2 in the type field marks a cursor directory, so this file must not load as an icon.
const unsigned char cursorFile[22] = {0, 0, 2, 0, 1, 0, 32, 32};
// It declares one entry but has only 10 bytes, short of the 22 that a 6-byte header and one
// 16-byte entry need.
const unsigned char truncatedIcon[10] = {0, 0, 1, 0, 1, 0};

// Type 14 is the Win32 icon-group resource type; ids 108 to 110 are looked up below, and 111 is
// left absent.
const platform::ResourceData iconResources[] = {
    {{14, nullptr}, {108, nullptr}, iconFile, sizeof iconFile},
    {{14, nullptr}, {109, nullptr}, cursorFile, sizeof cursorFile},
    {{14, nullptr}, {110, nullptr}, truncatedIcon, sizeof truncatedIcon},
};

TEST(CursorTest, ShowCursorKeepsADisplayCountAndHidesBelowZero) {
    // The reset puts the count at zero, which the first expected result of -1 relies on; the
    // cursor stays hidden while the count is below zero, so -1 hides it and 0 shows it.
    platform::ResetWindowing();
    platform::UseBackend(platform::HeadlessBackend());
    platform::CurrentBackend().Start();
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(platform::HeadlessCursorVisible());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(platform::HeadlessCursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(platform::HeadlessCursorVisible());
    EXPECT_EQ(ShowCursor(TRUE), 1);
    EXPECT_TRUE(platform::HeadlessCursorVisible());
    // The closing reset leaves the count at zero for later tests.
    platform::ResetWindowing();
}

TEST(CursorTest, OnlyTheStandardArrowLoads) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    EXPECT_NE(arrow, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_ARROW), arrow);
    // Only the standard arrow asked for without a module loads; the same name with the module
    // handle yields no cursor.
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), IDC_ARROW), nullptr);
}

TEST(IconTest, LoadsTheModulesIconGroupsAndTheStandardIcons) {
    platform::SetModuleResources(iconResources, std::size(iconResources));
    HINSTANCE module = GetModuleHandleA(nullptr);
    HICON icon = LoadIconA(module, MAKEINTRESOURCE(108));
    EXPECT_NE(icon, nullptr);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCE(108)), icon);
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCE(109)), nullptr) << "a cursor file is no icon";
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCE(110)), nullptr) << "entries past the end";
    EXPECT_EQ(LoadIconA(module, MAKEINTRESOURCE(111)), nullptr);
    // Module icon groups are found only through the module handle, and standard icons only without
    // one.
    EXPECT_EQ(LoadIconA(nullptr, MAKEINTRESOURCE(108)), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_APPLICATION), nullptr);
    EXPECT_NE(LoadIconA(nullptr, IDI_WINLOGO), LoadIconA(nullptr, IDI_APPLICATION));
    platform::SetModuleResources(nullptr, 0);
}

TEST(StockObjectTest, StockBrushesAreFixedDistinctHandles) {
    HGDIOBJ black = GetStockObject(BLACK_BRUSH);
    EXPECT_NE(black, nullptr);
    EXPECT_EQ(GetStockObject(BLACK_BRUSH), black);
    EXPECT_NE(GetStockObject(WHITE_BRUSH), black);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(99), nullptr);
}

} // namespace
