/*
 * Tests the resource-backed file callbacks. ResourceOpen wraps the registered module resource in a
 * MemoryFile, whatever name it is given, and read, seek and tell move a position that stays
 * clamped to 0..size. The fixture registers one ten-byte resource and clears the registry
 * afterwards, and OpenFile closes its handle on scope exit. The last test plugs these functions
 * into the ModuleStream callback table to show the two layers work together.
 */
#include "player/resource_file.h"

#include "player/module_stream.h"

#include "platform/resources.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

using namespace kavrin;

namespace {

// Ten distinct digits, so the bytes read show the offset they came from.
const unsigned char trackBytes[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'};
const platform::ResourceData moduleResources[] = {
    {{0, "XM"}, {0, "TRACK"}, trackBytes, sizeof trackBytes},
};

class ResourceFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        platform::SetModuleResources(moduleResources, std::size(moduleResources));
    }
    void TearDown() override { platform::SetModuleResources(nullptr, 0); }
};

struct OpenFile {
    // Opened in the member initializer and closed by the destructor, so every test path releases
    // the handle.
    void* handle = ResourceOpen("zorbel.xm");
    ~OpenFile() { ResourceClose(handle); }
    // Exposes the MemoryFile so tests can set position directly.
    MemoryFile& File() const { return *static_cast<MemoryFile*>(handle); }
};

TEST_F(ResourceFileTest, AnyNameOpensTheModuleResource) {
    for (const char* name : {"zorbel.xm", "anything else", ""}) {
        void* handle = ResourceOpen(name);
        ASSERT_NE(handle, nullptr);
        auto* file = static_cast<MemoryFile*>(handle);
        EXPECT_EQ(file->size, 10);
        EXPECT_EQ(file->position, 0);
        EXPECT_EQ(file->data, trackBytes);
        ResourceClose(handle);
    }
}

TEST_F(ResourceFileTest, ReadStopsAtTheEnd) {
    OpenFile open;
    char buffer[16] = {};
    ResourceSeek(open.handle, 6, 0);
    // From position 6 only 4 of the 10 bytes remain, and reads past the end return 0.
    EXPECT_EQ(ResourceRead(buffer, 10, open.handle), 4);
    EXPECT_EQ(std::memcmp(buffer, "6789", 4), 0);
    EXPECT_EQ(ResourceTell(open.handle), 10);
    EXPECT_EQ(ResourceRead(buffer, 10, open.handle), 0);
    EXPECT_EQ(ResourceRead(buffer, 1, open.handle), 0);
}

TEST_F(ResourceFileTest, ReadOfANegativeCountCopiesNothing) {
    OpenFile open;
    char buffer[4] = {'a', 'b', 'c', 'd'};
    ResourceSeek(open.handle, 5, 0);
    // A negative count returns 0 and leaves both the position and the buffer untouched.
    EXPECT_EQ(ResourceRead(buffer, -3, open.handle), 0);
    EXPECT_EQ(ResourceTell(open.handle), 5);
    EXPECT_EQ(buffer[0], 'a');
}

struct SeekCase {
    const char* what;
    std::int32_t startPosition;
    std::int32_t offset;
    std::uint8_t origin;
    std::int32_t expectedPosition;
};

// The position always ends in 0..10: origin 0 is from the start, 1 from the current position, and
// 2 goes to the end whatever the offset; origin 7 changes nothing, and even INT32_MIN or INT32_MAX
// from position 4 clamps to 0 or 10.
const SeekCase seekCases[] = {
    {"from start", 7, 3, 0, 3},
    {"from current", 4, 3, 1, 7},
    {"back from current", 4, -3, 1, 1},
    {"to end ignores the offset", 2, -100, 2, 10},
    {"to end with positive offset", 2, 5, 2, 10},
    {"beyond the end", 2, 11, 0, 10},
    {"beyond the end from current", 8, 5, 1, 10},
    {"unknown origin changes nothing", 4, 3, 7, 4},
    {"negative from start", 4, -1, 0, 0},
    {"before the start from current", 4, -5, 1, 0},
    {"far before the start from current", 4, INT32_MIN, 1, 0},
    {"far beyond the end from current", 4, INT32_MAX, 1, 10},
};

TEST_F(ResourceFileTest, SeekStaysWithinTheData) {
    for (const SeekCase& c : seekCases) {
        OpenFile open;
        open.File().position = c.startPosition;
        ResourceSeek(open.handle, c.offset, c.origin);
        EXPECT_EQ(ResourceTell(open.handle), c.expectedPosition) << c.what;
    }
}

// With nothing registered the open still succeeds, giving size 0 and null data, so reads return 0
// and seeks clamp to 0.
TEST_F(ResourceFileTest, MissingResourceOpensAsEmptyFile) {
    platform::SetModuleResources(nullptr, 0);
    OpenFile open;
    ASSERT_NE(open.handle, nullptr);
    EXPECT_EQ(open.File().size, 0);
    EXPECT_EQ(open.File().data, nullptr);
    char buffer[4];
    EXPECT_EQ(ResourceRead(buffer, 4, open.handle), 0);
    ResourceSeek(open.handle, 3, 0);
    EXPECT_EQ(ResourceTell(open.handle), 0);
}

TEST_F(ResourceFileTest, ModuleStreamReadsTheResourceThroughTheCallbacks) {
    SetFileCallbacks(ResourceOpen, ResourceClose, ResourceRead, ResourceSeek, ResourceTell);
    ModuleStream* stream = ModuleStreamOpen("zorbel.xm");
    ASSERT_NE(stream, nullptr);
    char buffer[3] = {};
    ModuleStreamSeek(stream, 2, 0);
    EXPECT_EQ(ModuleStreamRead(buffer, 3, stream), 3);
    // Seeking to 2 and reading 3 returns "234" and leaves the position at 5.
    EXPECT_EQ(std::memcmp(buffer, "234", 3), 0);
    EXPECT_EQ(ModuleStreamTell(stream), 5);
    ModuleStreamClose(stream);
    // The callback table is global, so it is cleared before the next test.
    SetFileCallbacks(nullptr, nullptr, nullptr, nullptr, nullptr);
}

} // namespace
