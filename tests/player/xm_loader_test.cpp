// The XM loader on modules written byte by byte: the signature, the order table, packed cells,
// sample headers and data, instrument headers and the SampleLoader path.
#include "memory_module.h"
#include "song_builder.h"
#include "song_memory.h"
#include "xm_writer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Copies the first count values; the caller keeps count within the sample's length.
std::vector<std::int16_t> SampleValues(const Sample& sample, std::uint32_t count) {
    return {sample.data, sample.data + count};
}

using CellFields = std::array<std::uint8_t, 5>;

// The five cell fields in column order, so whole cells compare as one value.
CellFields Fields(const NoteCell& cell) {
    return {cell.note, cell.instrument, cell.volumeColumn, cell.effect, cell.parameter};
}

// The first count cells of the pattern, row by row.
std::vector<CellFields> PatternCells(const Pattern& pattern, int count) {
    std::vector<CellFields> cells;
    for (int i = 0; i < count; ++i)
        cells.push_back(Fields(pattern.cells[i]));
    return cells;
}

TEST(XmLoader, SignatureWithOneLetterInAnotherCaseIsRefused) {
    std::vector<std::uint8_t> bytes = WriteXm(XmModule{});
    ASSERT_NE(LoadXm(bytes), nullptr);
    // Only letters within the 17-byte signature are changed; XOR 0x20 switches their case. Every
    // such change must be refused, so the signature check is case-sensitive.
    for (std::size_t i = 0; i < 17; ++i) {
        if (!std::isalpha(bytes[i]))
            continue;
        std::vector<std::uint8_t> changed = bytes;
        changed[i] ^= 0x20; // flips the case
        EXPECT_EQ(LoadXm(changed), nullptr) << "letter " << i;
    }
}

TEST(XmLoader, PatternNamedByTheOrderTableButNotStoredIsEmpty) {
    XmModule module;
    module.patterns.resize(20, XmPattern{.rows = 1});
    // Only patterns 0 to 19 are stored, so the played entry 20 makes a 21st, empty 64-row pattern.
    module.orders = {20, 40};
    module.songLength = 1; // entry 40 is not played, so not looked at
    OwnedSong song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(song->referencedPatternCount, 21);
    ASSERT_EQ(song->patternCount, 21);
    const Pattern& missing = song->patterns[20];
    ASSERT_EQ(missing.rows, 64);
    // The cell count is 64 rows times the module's channel count, and every one of those cells
    // must be empty.
    EXPECT_THAT(PatternCells(missing, 64 * module.channelCount), testing::Each(CellFields{}));
}

TEST(XmLoader, PatternWithoutPackedDataTakesOnlyItsNineByteHeader) {
    XmModule module;
    module.channelCount = 2;
    module.orders = {0, 1};
    // The first pattern has 64 rows but no packed bytes at all; the second follows right behind
    // its header.
    module.patterns = {XmPattern{.rows = 64, .packed = std::vector<std::uint8_t>{}},
                       XmPattern{.rows = 1, .cells = {{.note = 49, .instrument = 1}}}};
    OwnedSong song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    const Pattern& empty = song->patterns[0];
    ASSERT_EQ(empty.rows, 64);
    EXPECT_THAT(PatternCells(empty, 128), testing::Each(CellFields{}));
    // The next pattern is read from the byte after the empty one's header.
    EXPECT_EQ(song->patterns[1].rows, 1);
    EXPECT_EQ(Fields(song->patterns[1].cells[0]), (CellFields{49, 1, 0, 0, 0}));
}

TEST(XmLoader, PackedCellsUnpack) {
    struct Case {
        std::vector<std::uint8_t> packed;
        CellFields cell;
    };
    const Case cases[] = {
        {{0x80}, {0, 0, 0, 0, 0}},
        {{0x83, 0x31, 0x02}, {49, 2, 0, 0, 0}},
        {{0x9C, 0x20, 0x0C, 0x40}, {0, 0, 0x20, 0x0C, 0x40}},
        {{0x31, 0x02, 0x10, 0x0C, 0x40}, {49, 2, 0x10, 0x0C, 0x40}}, // no mask: five bytes
        {{0x81, 97}, {KeyOff, 0, 0, 0, 0}},
        {{0x82, 128}, {0, 128, 0, 0, 0}},
        {{0x82, 129}, {0, 0, 0, 0, 0}},
    };
    // A set high bit makes the first byte a mask: 1 note, 2 instrument, 4 volume, 8 effect, 16
    // parameter. For example, 0x9C reads volume, effect and parameter. Note 97 is a key off,
    // instrument 128 is kept, and 129 becomes 0.
    for (const Case& c : cases) {
        XmModule module;
        module.channelCount = 1;
        module.patterns = {XmPattern{.rows = 1, .packed = c.packed}};
        OwnedSong song = LoadXm(WriteXm(module));
        ASSERT_NE(song, nullptr);
        EXPECT_EQ(Fields(song->patterns[0].cells[0]), c.cell)
            << "packed byte " << int{c.packed[0]} << " and " << c.packed.size() - 1 << " more";
    }
}

TEST(XmLoader, SixteenSamplesLoadSeventeenFailTheWholeLoad) {
    // 16 samples per instrument is the most a load accepts.
    XmModule module = ModuleWithSamples(std::vector<XmSample>(16, XmSample{.data = {1, 2}}));
    OwnedSong sixteen = LoadXm(WriteXm(module));
    ASSERT_NE(sixteen, nullptr);
    EXPECT_EQ(sixteen->instruments[0].sampleCount, 16);

    // The instrument loaded before the failing one is released (leak checkers watch).
    XmInstrument seventeen;
    seventeen.samples.resize(17, XmSample{.data = {1, 2}});
    module.instruments.push_back(seventeen);
    // One instrument with 17 samples makes the whole load return null, not just that instrument.
    EXPECT_EQ(LoadXm(WriteXm(module)), nullptr);
}

// Lengths and loops in samples, with the loop kept inside the sample.
TEST(XmLoader, SampleHeadersGiveLengthAndLoopInSamples) {
    struct Range {
        std::uint32_t length, loopStart, loopLength;
        std::uint8_t loopMode;
        bool operator==(const Range&) const = default;
    };
    struct Case {
        const char* what;
        XmSample sample;
        Range loaded;
    };
    std::vector<std::int16_t> hundred(100);
    std::vector<std::int16_t> fiveHundred(500);
    // 16-bit lengths in bytes are halved, 1000 to 500. Loop type 3 plays ping-pong. A loop at 90 +
    // 20 on 100 frames shrinks to 10; a loop with length 0, starting past the end, or without data
    // is dropped and covers the whole sample.
    const Case cases[] = {
        {"16-bit, 1000 bytes, no loop", {.data = fiveHundred, .bits = 16}, {500, 0, 500, NoLoop}},
        {"16-bit forward loop",
         {.data = fiveHundred, .bits = 16, .loopType = 1, .loopStart = 10, .loopLength = 20},
         {500, 10, 20, ForwardLoop}},
        {"loop bit with loop length 0",
         {.data = hundred, .loopType = 1, .loopStart = 10},
         {100, 0, 100, NoLoop}},
        {"both loop bits",
         {.data = hundred, .loopType = 3, .loopStart = 10, .loopLength = 20},
         {100, 10, 20, PingPongLoop}},
        {"no loop bit ignores the loop fields",
         {.data = hundred, .loopStart = 10, .loopLength = 20},
         {100, 0, 100, NoLoop}},
        {"loop past the end is shortened",
         {.data = hundred, .loopType = 1, .loopStart = 90, .loopLength = 20},
         {100, 90, 10, ForwardLoop}},
        {"loop starting beyond the end is dropped",
         {.data = hundred, .loopType = 2, .loopStart = 120, .loopLength = 10},
         {100, 0, 100, NoLoop}},
        {"loop on a sample without data is dropped",
         {.loopType = 1, .loopStart = 4, .loopLength = 8},
         {0, 0, 0, NoLoop}},
    };
    for (const Case& c : cases) {
        OwnedSong song = LoadXm(WriteXm(ModuleWithSamples({c.sample})));
        ASSERT_NE(song, nullptr) << c.what;
        const Sample& sample = *song->instruments[0].samples[0];
        EXPECT_EQ((Range{sample.length, sample.loopStart, sample.loopLength, sample.loopMode}),
                  c.loaded)
            << c.what;
        // Data is allocated exactly when the sample has frames.
        EXPECT_EQ(sample.data != nullptr, sample.length > 0) << c.what;
    }
}

TEST(XmLoader, DeltaCodedDataDecodesToSixteenBitValues) {
    std::vector<std::uint8_t> bytes = WriteXm(ModuleWithSamples({{.data = {16, 0}}}));
    // 8-bit data is written as deltas, 16 then -16. It loads as each value times 256: 16 becomes
    // 0x1000.
    ASSERT_THAT(std::vector<std::uint8_t>(bytes.end() - 2, bytes.end()), ElementsAre(0x10, 0xF0));
    OwnedSong eightBit = LoadXm(bytes);
    ASSERT_NE(eightBit, nullptr);
    EXPECT_THAT(SampleValues(*eightBit->instruments[0].samples[0], 2), ElementsAre(0x1000, 0));

    const std::vector<std::int16_t> values = {1000, -1000, 32767, -32768, 0};
    OwnedSong sixteenBit = LoadXm(WriteXm(ModuleWithSamples({{.data = values, .bits = 16}})));
    ASSERT_NE(sixteenBit, nullptr);
    EXPECT_THAT(SampleValues(*sixteenBit->instruments[0].samples[0], 5), ElementsAreArray(values));
}

TEST(XmLoader, GuardValueStandsBehindTheLoop) {
    std::vector<std::int16_t> ramp(40);
    for (std::size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<std::int16_t>(100 * i + 1);
    struct Case {
        std::uint8_t loopType;
        std::int16_t guard; // the value at loopStart + loopLength = 30
    };
    // The value at frame 30 after a forward loop repeats the loop start, ramp[10]. A ping-pong
    // loop mirrors the last loop frame, ramp[29]. Without a loop, frame 30 keeps its own value.
    const Case cases[] = {{1, ramp[10]}, {2, ramp[29]}, {0, ramp[30]}};
    for (const Case& c : cases) {
        XmSample looped{
            .data = ramp, .bits = 16, .loopType = c.loopType, .loopStart = 10, .loopLength = 20};
        OwnedSong song = LoadXm(WriteXm(ModuleWithSamples({looped})));
        ASSERT_NE(song, nullptr);
        const Sample& sample = *song->instruments[0].samples[0];
        EXPECT_EQ(sample.data[30], c.guard) << "loop type " << int{c.loopType};
        // Behind the sample only zeros, for the interpolation at its end.
        EXPECT_THAT(std::vector<std::int16_t>(sample.data + 40, sample.data + 48),
                    testing::Each(0));
    }
}

TEST(XmLoader, InstrumentHeaderIsReadInOrder) {
    XmInstrument instrument;
    instrument.samples = {XmSample{.data = {1}}, XmSample{.data = {2}}};
    instrument.keymap[95] = 1;
    // An envelope with a single point loads with type 0, which switches it off.
    instrument.volumeEnvelope = {.points = {{0, 64}}, .type = 1}; // one point: off
    instrument.panningEnvelope = {.points = {{0, 32}, {10, 0}}, .type = 1};
    instrument.vibratoType = 2;
    instrument.vibratoRate = 7;
    instrument.fadeout = 300;
    XmModule module;
    module.instruments = {instrument};
    OwnedSong song = LoadXm(WriteXm(module));
    ASSERT_NE(song, nullptr);
    const Instrument& loaded = song->instruments[0];
    EXPECT_EQ(loaded.keymap[95], 1);
    EXPECT_EQ(loaded.volumePointCount, 1);
    EXPECT_EQ(loaded.volumeType, 0);
    EXPECT_EQ(loaded.panningType, 1);
    EXPECT_EQ(loaded.panningEnvelope[1].position, 10);
    EXPECT_EQ(loaded.vibratoType, 2);
    EXPECT_EQ(loaded.vibratoRate, 7);
    // The fadeout is stored doubled: 300 becomes 600.
    EXPECT_EQ(loaded.fadeout, 600);
    EXPECT_EQ(loaded.samples[1]->data[0], 2 * 256);
    // Unused slots point to the shared EmptySample, never to null.
    EXPECT_EQ(loaded.samples[2], &EmptySample);
    EXPECT_EQ(loaded.samples[15], &EmptySample);
}

struct LoaderCall {
    std::int32_t byteCount, bits, instrumentIndex, sampleIndex;
    bool operator==(const LoaderCall&) const = default;
};
std::vector<LoaderCall> loaderCalls;

// Plain PCM, not delta-coded: the bytes 0x10, 0xF0 over and over.
int FillWithPlainData(void* destination, std::int32_t byteCount, std::int32_t bits,
                      std::int32_t instrumentIndex, std::int32_t sampleIndex) {
    // Records every call so the test can check the order and the arguments that SampleLoader is
    // given.
    loaderCalls.push_back({byteCount, bits, instrumentIndex, sampleIndex});
    auto* bytes = static_cast<std::uint8_t*>(destination);
    for (std::int32_t i = 0; i < byteCount; ++i)
        bytes[i] = i % 2 ? 0xF0 : 0x10;
    return 0;
}

TEST(XmLoader, SampleLoaderDataIsWidenedButNotDeltaDecoded) {
    XmModule module = ModuleWithSamples({{.data = {5, 6, 7, 8}}, {.data = {5, 6}, .bits = 16}});
    module.instruments.push_back({});
    module.instruments[1].samples = {{.data = {5, 6, 7}, .volume = 33}};
    loaderCalls.clear();
    OwnedSong song = LoadXm(WriteXm(module), FillWithPlainData);
    ASSERT_NE(song, nullptr);
    // Byte counts as stored in the file: 4 values of 8 bits, and 2 values of 16 bits make 4 bytes.
    EXPECT_THAT(loaderCalls, ElementsAre(LoaderCall{4, 8, 0, 0}, LoaderCall{4, 16, 0, 1},
                                         LoaderCall{3, 8, 1, 0}));
    const Instrument& first = song->instruments[0];
    // Without delta decoding, the bytes are only widened: 0x10 becomes 0x1000 and 0xF0 (-16)
    // becomes -0x1000.
    EXPECT_THAT(SampleValues(*first.samples[0], 4), ElementsAre(0x1000, -0x1000, 0x1000, -0x1000));
    // Each little-endian pair reads as 0xF010, that is -0x0FF0.
    EXPECT_THAT(SampleValues(*first.samples[1], 2), ElementsAre(-0x0FF0, -0x0FF0));
    // The stream skipped each sample's data: the next instrument is read from its start.
    const Sample& next = *song->instruments[1].samples[0];
    EXPECT_EQ(next.length, 3u);
    EXPECT_EQ(next.volume, 33);
}

} // namespace
