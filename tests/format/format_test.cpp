// The format library's byte order and its header checks, at the edges where a file is one byte
// too short or one field off.
#include "format/bmp_layout.h"
#include "format/ico_layout.h"
#include "format/little_endian.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(LittleEndianTest, StoresLoadsAndAppendsTheLowByteFirst) {
    // Both encoders and the store functions must give the same bytes: 0x1234 as 34 12, then
    // 0x12345678 as 78 56 34 12.
    const Bytes expected = {0x34, 0x12, 0x78, 0x56, 0x34, 0x12};
    Bytes appended;
    format::AppendU16(appended, 0x1234);
    format::AppendU32(appended, 0x12345678);
    EXPECT_EQ(appended, expected);

    Bytes stored(6);
    format::StoreU16(stored.data(), 0x1234);
    format::StoreU32(stored.data() + 2, 0x12345678);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(format::LoadU16(expected.data()), 0x1234);
    EXPECT_EQ(format::LoadU32(expected.data() + 2), 0x12345678u);
    // All ones must load as 0xFFFFFFFF, with no sign extension of the high byte.
    EXPECT_EQ(format::LoadU32(Bytes{0xFF, 0xFF, 0xFF, 0xFF}.data()), 0xFFFFFFFFu);
}

// Takes its argument by value and pops one byte from the copy. Every caller passes a non-empty
// vector, since pop_back on an empty one is undefined.
Bytes WithoutLastByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

// A directory header (reserved, type, count) and room for `entries` 16-byte entries.
Bytes IconDirectory(std::uint16_t reserved, std::uint16_t type, std::uint16_t count, int entries) {
    Bytes bytes;
    format::AppendU16(bytes, reserved);
    format::AppendU16(bytes, type);
    format::AppendU16(bytes, count);
    // Zero-fills 16 bytes per entry after the 6-byte header. Example: one entry gives 22 bytes,
    // and WithoutLastByte gives 21, too short for the single entry.
    bytes.resize(bytes.size() + 16 * entries);
    return bytes;
}

TEST(IconDirectoryTest, NeedsReservedZeroTypeOneAndRoomForEveryEntry) {
    struct Case {
        std::string name;
        Bytes bytes;
        bool accepted;
    } cases[] = {
        {"one image", IconDirectory(0, 1, 1, 1), true},
        {"two images", IconDirectory(0, 1, 2, 2), true},
        {"an entry one byte short", WithoutLastByte(IconDirectory(0, 1, 1, 1)), false},
        {"room for one of two entries", IconDirectory(0, 1, 2, 1), false},
        {"no images", IconDirectory(0, 1, 0, 0), false},
        {"a cursor", IconDirectory(0, 2, 1, 1), false},
        {"reserved not zero", IconDirectory(1, 1, 1, 1), false},
        {"a header cut short", {0, 0, 1, 0, 1}, false},
        {"empty", {}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(format::ico::IsIconDirectory(c.bytes.data(), c.bytes.size()), c.accepted)
            << c.name;
}

TEST(BmpFileTest, NeedsTheMagicAndRoomForTheSmallestBitmapHeader) {
    // Only the 'B' 'M' magic is set and every other byte stays zero, so the size alone decides
    // acceptance.
    Bytes smallest(format::bmp::FileHeaderSize + format::bmp::CoreHeaderSize);
    smallest[0] = 'B';
    smallest[1] = 'M';
    Bytes oneShort = WithoutLastByte(smallest);
    Bytes otherMagic = smallest;
    otherMagic[1] = 'A';
    EXPECT_TRUE(format::bmp::IsBmpFile(smallest.data(), smallest.size()));
    EXPECT_FALSE(format::bmp::IsBmpFile(oneShort.data(), oneShort.size()));
    EXPECT_FALSE(format::bmp::IsBmpFile(otherMagic.data(), otherMagic.size()));
    // A null pointer with length 0 is rejected.
    EXPECT_FALSE(format::bmp::IsBmpFile(nullptr, 0));
}

} // namespace
