// Modules that break the Song's limits: refused where nothing safe can be played, otherwise
// clamped so that they play, and never allowed to allocate more than the file holds.
#include "memory_module.h"
#include "song_limits.h"
#include "xm_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using namespace testsupport;

// With no patterns stored, the first instrument starts right behind the 276-byte header.
constexpr std::size_t FirstInstrumentWithoutPatterns = xm::HeaderSizeOffset + 276;

TEST(XmLimits, SongHeaderIsKeptPlayable) {
    struct Case {
        const char* what;
        std::optional<std::uint16_t> songLength;
        std::uint16_t restartPosition, channelCount, bpm;
        std::uint16_t expectedLength, expectedRestart, expectedChannels, expectedBpm;
    };
    // Song length 0 becomes 1 and 300 becomes 256. A restart at or past the song length becomes 0,
    // 40 channels become 32, and BPM 0 becomes 125.
    const Case cases[] = {
        {"song length 0 plays the first entry", 0, 0, 4, 125, 1, 0, 4, 125},
        {"song length 300 plays the whole table", 300, 0, 4, 125, 256, 0, 4, 125},
        {"restart beyond the song restarts at 0", 2, 2, 4, 125, 2, 0, 4, 125},
        {"restart within the song stays", 2, 1, 4, 125, 2, 1, 4, 125},
        {"40 channels keep 32", std::nullopt, 0, 40, 125, 1, 0, 32, 125},
        {"BPM 0 plays at 125", std::nullopt, 0, 4, 0, 1, 0, 4, 125},
    };
    for (const Case& c : cases) {
        XmModule module;
        module.orders = {0, 0};
        // Without a song length in the case, the module plays only the first of its two orders.
        module.songLength = c.songLength.value_or(1);
        module.restartPosition = c.restartPosition;
        module.channelCount = c.channelCount;
        module.defaultBpm = c.bpm;
        OwnedSong song = LoadXm(WriteXm(module));
        ASSERT_NE(song, nullptr) << c.what;
        EXPECT_EQ(song->songLength, c.expectedLength) << c.what;
        EXPECT_EQ(song->restartPosition, c.expectedRestart) << c.what;
        EXPECT_EQ(song->channelCount, c.expectedChannels) << c.what;
        EXPECT_EQ(song->defaultBpm, c.expectedBpm) << c.what;
        // Every clamped song must also pass the full limit check, which returns an empty string.
        EXPECT_EQ(SongLimitViolation(song.get()), "") << c.what;
    }
}

TEST(XmLimits, ModuleWithoutChannelsIsRefused) {
    XmModule module;
    module.channelCount = 0;
    // Zero channels leave nothing to play, so the load returns null.
    EXPECT_EQ(LoadXm(WriteXm(module)), nullptr);
}

TEST(XmLimits, ChannelsBeyond32AreReadAndDropped) {
    XmModule module;
    module.channelCount = 34;
    module.orders = {0, 1};
    XmPattern wide{.rows = 2};
    // Cells are stored row times 34 plus channel: 33 is row 0 channel 33, and 34 is row 1 channel
    // 0.
    wide.cells.resize(2 * 34);
    wide.cells[0].note = 1;
    wide.cells[33].note = 2; // row 0, channel 33: dropped
    wide.cells[34].note = 3; // row 1, channel 0
    module.patterns = {wide, XmPattern{.rows = 1, .cells = {{.note = 4}}}};
    OwnedSong song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    ASSERT_EQ(song->channelCount, 32);
    EXPECT_EQ(song->patterns[0].cells[0].note, 1);
    EXPECT_EQ(song->patterns[0].cells[31].note, 0);
    // After the drop, rows are 32 cells apart, so row 1 channel 0 sits at index 32.
    EXPECT_EQ(song->patterns[0].cells[32].note, 3);
    // The second pattern reads correctly only if channels 32 and 33 were consumed from the file
    // and thrown away.
    EXPECT_EQ(song->patterns[1].cells[0].note, 4);
}

TEST(XmLimits, PatternRowsAreKeptBetweenOneAnd256) {
    struct Case {
        std::uint16_t rows;
        int keptRows;
    };
    // 0 rows become one empty row, 300 become 256, and 256 stays.
    for (Case c : {Case{0, 1}, Case{300, 256}, Case{256, 256}}) {
        XmModule module;
        module.channelCount = 1;
        module.orders = {0, 1};
        XmPattern pattern{.rows = c.rows};
        pattern.cells.resize(c.rows, XmCell{.note = 5});
        module.patterns = {pattern, XmPattern{.rows = 1, .cells = {{.note = 7}}}};
        OwnedSong song = LoadXm(WriteXm(module));
        ASSERT_NE(song, nullptr) << c.rows << " rows";
        const Pattern& kept = song->patterns[0];
        ASSERT_EQ(kept.rows, c.keptRows) << c.rows << " rows";
        EXPECT_EQ(kept.cells[c.keptRows - 1].note, c.rows ? 5 : 0) << c.rows << " rows";
        // The rows beyond were read past: the next pattern is intact.
        EXPECT_EQ(song->patterns[1].cells[0].note, 7) << c.rows << " rows";
    }
}

TEST(XmLimits, PatternsBeyond256AreReadPast) {
    // The single sample holds 9, which loads as 9 x 256. Finding it behind 258 stored patterns
    // shows the two patterns past 256 were skipped and not lost track of.
    XmModule module = ModuleWithSamples({{.data = {9}}});
    module.patterns.resize(258, XmPattern{.rows = 1});
    OwnedSong song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->patternCount, 256);
    EXPECT_EQ(song->instruments[0].samples[0]->data[0], 9 * 256);
}

TEST(XmLimits, CountsNoFileCouldFillAreNotAllocated) {
    // A sample header claiming 2 GB with a loop to match, and 10 bytes of data in the file.
    XmModule module = ModuleWithSamples({{.data = std::vector<std::int16_t>(10, 1),
                                          .loopType = 1,
                                          .loopLength = 0x7FFFFFF0,
                                          .lengthBytes = 0x7FFFFFF0}});
    // 65535 rows with no packed bytes must be cut to 256.
    module.patterns = {XmPattern{.rows = 65535, .packed = std::vector<std::uint8_t>{}}};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    OwnedSong song = LoadXm(bytes);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->patterns[0].rows, 256);
    EXPECT_EQ(song->instruments[0].samples[0]->length, 10u);
    // The loop claiming 0x7FFFFFF0 frames is cut to the 10 frames that exist.
    EXPECT_EQ(song->instruments[0].samples[0]->loopLength, 10u);

    // Counts far beyond the file: what is not there reads as nothing.
    PutU16(bytes, xm::PatternCountOffset, 65535);
    PutU16(bytes, xm::InstrumentCountOffset, 65535);
    song = LoadXm(bytes);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->patternCount, 256);
    // Only 128 instruments are kept, whatever the header claims.
    EXPECT_EQ(song->instrumentCount, 128);
    EXPECT_EQ(SongLimitViolation(song.get()), "");
}

TEST(XmLimits, EnvelopesStayInsideTheirPoints) {
    using Points = std::vector<std::pair<std::uint16_t, std::uint16_t>>;
    const Points three = {{0, 64}, {10, 32}, {20, 0}};
    struct Case {
        const char* what;
        XmEnvelope envelope;
        std::uint8_t pointCount, type;
        Points points; // as loaded, the first few
    };
    // Type bits as these cases show them: 1 on, 2 sustain and 4 loop. A sustain or loop pointing
    // past the last point drops only its own bit, so 3 and 5 become 1 while 7 stays. Values above
    // 64 become 64, and a position going back is raised to the one before.
    const Case cases[] = {
        {"15 points claimed",
         {.points = Points(12, {0, 0}), .type = 1, .pointCount = 15},
         12,
         1,
         {}},
        {"sustain beyond the points", {.points = three, .sustainPoint = 3, .type = 3}, 3, 1, {}},
        {"loop end beyond the points", {.points = three, .loopEnd = 7, .type = 5}, 3, 1, {}},
        {"loop start beyond the points",
         {.points = three, .loopStart = 4, .loopEnd = 1, .type = 5},
         3,
         1,
         {}},
        {"sustain and loop inside",
         {.points = three, .sustainPoint = 1, .loopEnd = 2, .type = 7},
         3,
         7,
         three},
        {"values above 64", {.points = {{0, 200}, {10, 65}}, .type = 1}, 2, 1, {{0, 64}, {10, 64}}},
        {"positions going back",
         {.points = {{0, 0}, {10, 64}, {5, 0}}, .type = 1},
         3,
         1,
         {{0, 0}, {10, 64}, {10, 0}}},
    };
    for (const Case& c : cases) {
        XmModule module = ModuleWithSamples({{.data = {1}}});
        module.instruments[0].volumeEnvelope = c.envelope;
        OwnedSong song = LoadXm(WriteXm(module));
        ASSERT_NE(song, nullptr) << c.what;
        const Instrument& instrument = song->instruments[0];
        EXPECT_EQ(instrument.volumePointCount, c.pointCount) << c.what;
        EXPECT_EQ(instrument.volumeType, c.type) << c.what;
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            EXPECT_EQ(instrument.volumeEnvelope[i].position, c.points[i].first) << c.what;
            EXPECT_EQ(instrument.volumeEnvelope[i].value, c.points[i].second) << c.what;
        }
        EXPECT_EQ(SongLimitViolation(song.get()), "") << c.what;
    }
}

TEST(XmLimits, SampleVolumeIsAtMost64) {
    // A sample volume of 100 is clamped to 64.
    OwnedSong song = LoadXm(WriteXm(ModuleWithSamples({{.data = {1}, .volume = 100}})));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->instruments[0].samples[0]->volume, 64);
}

TEST(XmLimits, OddByteOfSixteenBitDataIsSkipped) {
    // A 16-bit sample claiming 5 bytes keeps 2 whole values, and its fifth byte must be skipped.
    XmModule module =
        ModuleWithSamples({{.data = {1000, 2000}, .bits = 16, .lengthBytes = 5}, {.data = {3}}});
    std::vector<std::uint8_t> bytes = WriteXm(module);
    // The fifth byte of the first sample, in front of the second sample's one byte.
    bytes.insert(bytes.end() - 1, 0x55);
    OwnedSong song = LoadXm(bytes);
    ASSERT_NE(song, nullptr);
    const Instrument& instrument = song->instruments[0];
    ASSERT_EQ(instrument.samples[0]->length, 2u);
    EXPECT_EQ(instrument.samples[0]->data[1], 2000);
    ASSERT_EQ(instrument.samples[1]->length, 1u);
    EXPECT_EQ(instrument.samples[1]->data[0], 3 * 256);
}

TEST(XmLimits, InstrumentHeaderSizes) {
    XmInstrument withSample;
    withSample.samples = {{.data = {4, 5}}};

    // Too small to hold the sample count: the next instrument begins behind the count.
    XmModule module;
    module.instruments = {XmInstrument{}, withSample};
    std::vector<std::uint8_t> bytes = WriteXm(module);
    // Sets the first instrument's header size to 0.
    PutU32(bytes, FirstInstrumentWithoutPatterns, 0);
    OwnedSong song = LoadXm(bytes);
    ASSERT_NE(song, nullptr);
    // The second instrument's sample value 5 x 256 shows it was read from the right offset.
    EXPECT_EQ(song->instruments[1].samples[0]->data[1], 5 * 256);

    // Shorter than the fields read: the sample headers begin where the header says it ends.
    withSample.headerSize = 100;
    module.instruments = {withSample};
    song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    // With a header size of 100, the sample headers start at byte 100 of the instrument, and the
    // data still comes out right.
    EXPECT_EQ(song->instruments[0].samples[0]->data[1], 5 * 256);

    // Past the end of the file: the instrument has nothing behind its header.
    bytes = WriteXm(module);
    // A header size far past the end of the file leaves the instrument's sample with length 0, and
    // the song still passes the limit check.
    PutU32(bytes, FirstInstrumentWithoutPatterns, 0xFFFFFFF0);
    song = LoadXm(bytes);
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->instruments[0].samples[0]->length, 0u);
    EXPECT_EQ(SongLimitViolation(song.get()), "");
}

} // namespace
