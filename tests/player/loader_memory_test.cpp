// Hostile module headers: counts and lengths far beyond what the file holds, and files cut short.
// Loading any of them takes memory in proportion to the file, beyond the fixed records every Song
// has.
#include "allocation_counter.h"
#include "memory_module.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace testsupport;

// The most memory that loading the bytes held at once, whether it succeeded or not.
long PeakBytesOfLoading(const std::vector<std::uint8_t>& bytes) {
    const long before = LiveBytes();
    ResetPeakBytes();
    LoadXm(bytes); // freed again at once
    return PeakBytes() - before;
}

std::vector<std::uint8_t> Patched(XmModule module, std::size_t offset, std::uint32_t value,
                                  int width) {
    std::vector<std::uint8_t> bytes = WriteXm(module);
    if (width == 2)
        PutU16(bytes, offset, static_cast<std::uint16_t>(value));
    else
        PutU32(bytes, offset, value);
    return bytes;
}

std::vector<std::uint8_t> CutAt(std::vector<std::uint8_t> bytes, std::size_t size) {
    bytes.resize(std::min(size, bytes.size()));
    return bytes;
}

std::vector<std::uint8_t> CorpusModule(const std::string& name) {
    std::ifstream file(std::string(CORPUS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The cells of a loaded Song's patterns.
long CellsOf(const Song& song) {
    long cells = 0;
    for (int i = 0; i < song.patternCount; ++i)
        cells += static_cast<long>(song.patterns[i].rows) * song.channelCount;
    return cells;
}

// Every pattern gets all its rows (at most 256) when it is loaded, whether its data is there or
// not: an empty pattern plays its rows. So a load may take, beyond memory in proportion to the
// file, the Song with its pattern and instrument tables at their limits (256 and 128 records)
// and the cells of the patterns the file declares.
TEST(LoaderMemory, HostileHeadersTakeMemoryInProportionToTheFile) {
    if (!ReplacesCAllocation())
        GTEST_SKIP() << "the sanitizers' allocator keeps its own count";
    constexpr long Slack = 4096; // the reader's state and the allocator's rounding
    constexpr long Records =
        sizeof(Song) + 256 * sizeof(Pattern) + 128 * sizeof(Instrument) + Slack;
    constexpr long PerFileByte = 8;

    XmModule oneSample = ModuleWithSamples({XmSample{.data = {1, 2, 3, 4}}});
    XmModule sixteenBit = ModuleWithSamples({XmSample{.data = {1, 2, 3, 4}, .bits = 16}});
    XmModule manyPatterns;
    manyPatterns.channelCount = 32;
    manyPatterns.patterns.assign(256,
                                 XmPattern{.rows = 256, .packed = std::vector<std::uint8_t>{}});
    XmModule longPattern;
    longPattern.patterns = {
        XmPattern{.rows = 0xFFFF, .packed = std::vector<std::uint8_t>(4, 0x80)}};
    const std::vector<std::uint8_t> corpus = CorpusModule("mph.xm");
    OwnedSong whole = LoadXm(corpus);
    ASSERT_NE(whole, nullptr);
    const long corpusCells = CellsOf(*whole);

    // Without patterns stored, the order table's one entry plays as 64 empty rows of 4 channels.
    constexpr long MissingPattern = 64 * 4;
    const std::size_t instrument = xm::HeaderSizeOffset + 276; // no pattern stored before it
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        long cells; // of the patterns the file declares
    };
    const Case cases[] = {
        {"65535 patterns claimed", Patched(XmModule{}, xm::PatternCountOffset, 0xFFFF, 2),
         MissingPattern},
        {"256 empty patterns of 256 rows and 32 channels", WriteXm(manyPatterns), 256 * 256 * 32},
        {"a pattern of 65535 rows", WriteXm(longPattern), 256 * 4},
        {"65535 instruments claimed", Patched(oneSample, xm::InstrumentCountOffset, 0xFFFF, 2),
         MissingPattern},
        {"65535 samples claimed", Patched(oneSample, instrument + 27, 0xFFFF, 2), MissingPattern},
        {"instrument header size 4 GiB", Patched(oneSample, instrument, 0xFFFFFFFF, 4),
         MissingPattern},
        {"module header size 4 GiB", Patched(XmModule{}, xm::HeaderSizeOffset, 0xFFFFFFFF, 4),
         MissingPattern},
        {"8-bit sample of 4 GiB", Patched(oneSample, instrument + 263, 0xFFFFFFFF, 4),
         MissingPattern},
        {"16-bit sample of 4 GiB", Patched(sixteenBit, instrument + 263, 0xFFFFFFFF, 4),
         MissingPattern},
        {"loop of 4 GiB", Patched(oneSample, instrument + 263 + 8, 0xFFFFFFFF, 4), MissingPattern},
        {"a module cut in its header", CutAt(corpus, 100), corpusCells},
        {"a module cut in its patterns", CutAt(corpus, 400), corpusCells},
        {"a module cut in its samples", CutAt(corpus, corpus.size() / 2), corpusCells},
        {"a module cut before its last byte", CutAt(corpus, corpus.size() - 1), corpusCells},
    };
    for (const Case& c : cases) {
        const long peak = PeakBytesOfLoading(c.bytes);
        const long fileBytes = static_cast<long>(c.bytes.size());
        EXPECT_LE(peak,
                  Records + c.cells * static_cast<long>(sizeof(NoteCell)) + PerFileByte * fileBytes)
            << c.what << ": " << peak << " bytes at most for " << fileBytes << " bytes of file";
    }
}

} // namespace
