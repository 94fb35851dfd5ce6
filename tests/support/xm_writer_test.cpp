/*
 * Checks the XM writer byte by byte on one small module: the module header and order list, the
 * packed pattern cells, and the instrument with its sample headers and delta-coded sample data.
 * Each test finds a block by adding up the sizes of the blocks before it, counting from the
 * header-size field. The last test shows that overridden sizes and counts are written as given and
 * move the blocks that follow them.
 */
#include "format/little_endian.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace testsupport;

std::uint32_t U32At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return format::LoadU32(&bytes.at(offset));
}
std::uint16_t U16At(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return format::LoadU16(&bytes.at(offset));
}
std::vector<std::uint8_t> Slice(const std::vector<std::uint8_t>& bytes, std::size_t offset,
                                std::size_t count) {
    return {bytes.begin() + offset, bytes.begin() + offset + count};
}

// Two channels play pattern 0 twice, giving a song length of 2. Its 2 rows need four cells; the
// fourth is not listed and is packed as an empty cell. The 8-bit sample loops forward over all 4
// samples, and the 16-bit one ping-pongs over its second sample.
XmModule SmallModule() {
    XmModule module;
    module.channelCount = 2;
    module.orders = {0, 0};
    module.defaultSpeed = 3;
    XmPattern pattern{.rows = 2};
    pattern.cells = {{.note = 49, .instrument = 1, .volume = 0x40, .effect = 0xF, .parameter = 6},
                     {.note = 97},
                     {}};
    module.patterns = {pattern};
    XmInstrument instrument;
    instrument.fadeout = 300;
    instrument.samples.push_back({.data = {0, 64, 127, 64}, .loopType = 1, .loopLength = 4});
    instrument.samples.push_back(
        {.data = {1000, -1000}, .bits = 16, .loopType = 2, .loopStart = 1, .loopLength = 1});
    module.instruments = {instrument};
    return module;
}

TEST(XmWriter, ModuleHeaderAndOrders) {
    const std::vector<std::uint8_t> bytes = WriteXm(SmallModule());
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 17), "Extended Module: ");
    EXPECT_EQ(bytes[37], 0x1A);
    EXPECT_EQ(U16At(bytes, xm::VersionOffset), 0x0104);
    EXPECT_EQ(U32At(bytes, xm::HeaderSizeOffset), 276u);
    EXPECT_EQ(U16At(bytes, xm::SongLengthOffset), 2);
    EXPECT_EQ(U16At(bytes, xm::ChannelCountOffset), 2);
    EXPECT_EQ(U16At(bytes, xm::PatternCountOffset), 1);
    EXPECT_EQ(U16At(bytes, xm::InstrumentCountOffset), 1);
    EXPECT_EQ(U16At(bytes, 76), 3);   // speed
    EXPECT_EQ(U16At(bytes, 78), 125); // BPM
}

TEST(XmWriter, PatternCellsArePacked) {
    const std::vector<std::uint8_t> bytes = WriteXm(SmallModule());
    // The header size counts from its own field, so the first pattern starts 276 bytes past it.
    // The pattern's 9-byte header holds the length, packing type, row count and packed size.
    const std::size_t pattern = xm::HeaderSizeOffset + 276;
    EXPECT_EQ(U32At(bytes, pattern), 9u);
    EXPECT_EQ(U16At(bytes, pattern + 5), 2); // rows
    // All five fields: written plainly. Otherwise a flag byte and the fields present.
    const std::vector<std::uint8_t> packed = {49, 1, 0x40, 0xF, 6, 0x81, 97, 0x80, 0x80};
    EXPECT_EQ(U16At(bytes, pattern + 7), packed.size());
    EXPECT_EQ(Slice(bytes, pattern + 9, packed.size()), packed);
}

TEST(XmWriter, InstrumentSampleHeadersAndDeltaCodedData) {
    const std::vector<std::uint8_t> bytes = WriteXm(SmallModule());
    const std::size_t instrument = xm::HeaderSizeOffset + 276 + 9 + 9;
    EXPECT_EQ(U32At(bytes, instrument), 263u);
    EXPECT_EQ(U16At(bytes, instrument + 27), 2);   // samples
    EXPECT_EQ(U32At(bytes, instrument + 29), 40u); // sample header size
    EXPECT_EQ(U16At(bytes, instrument + 239), 300);

    // Sample headers follow the 263-byte instrument header, 40 bytes each. Lengths and loop bounds
    // are in bytes, so the 16-bit sample's 2 samples give a length of 4, and its loop of 1 from 1
    // gives 2 and 2.
    const std::size_t first = instrument + 263, second = first + 40;
    EXPECT_EQ(U32At(bytes, first), 4u);
    EXPECT_EQ(U32At(bytes, first + 8), 4u);
    EXPECT_EQ(bytes[first + 14], 0x01);  // forward loop, 8 bits
    EXPECT_EQ(U32At(bytes, second), 4u); // lengths in bytes
    EXPECT_EQ(U32At(bytes, second + 4), 2u);
    EXPECT_EQ(U32At(bytes, second + 8), 2u);
    EXPECT_EQ(bytes[second + 14], 0x12); // ping-pong, 16 bits

    // Each sample stores its difference from the previous value: 0, 64, 127-64=63, then 64-127=-63
    // (0xC1). The 16-bit sample stores 1000 as E8 03 and -1000-1000=-2000 as 30 F8, and the file
    // ends there.
    const std::vector<std::uint8_t> data = {0, 64, 63, 0xC1, 0xE8, 0x03, 0x30, 0xF8};
    EXPECT_EQ(Slice(bytes, second + 40, data.size()), data);
    EXPECT_EQ(bytes.size(), second + 40 + data.size());
}

TEST(XmWriter, OverridesShapeMalformedFiles) {
    XmModule module = SmallModule();
    // A header size of 20 moves the patterns to 20 bytes past the size field. The pattern count of
    // 5 is written even though one pattern follows. The instrument size of 30 puts the first
    // sample header, with its length field of 99, 30 bytes in.
    module.headerSize = 20;
    module.patternCount = 5;
    module.instruments[0].headerSize = 30;
    module.instruments[0].samples[0].lengthBytes = 99;
    const std::vector<std::uint8_t> bytes = WriteXm(module);
    EXPECT_EQ(U16At(bytes, xm::PatternCountOffset), 5);
    const std::size_t pattern = xm::HeaderSizeOffset + 20;
    EXPECT_EQ(U32At(bytes, pattern), 9u);
    const std::size_t instrument = pattern + 9 + 9;
    EXPECT_EQ(U32At(bytes, instrument), 30u);
    EXPECT_EQ(U32At(bytes, instrument + 30), 99u);
}

} // namespace
