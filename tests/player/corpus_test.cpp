// Every real module of the corpus loads with the counts its header and instruments give, and
// plays for 30 seconds with sound in every second after the first.
#include "memory_module.h"
#include "song_limits.h"
#include "song_memory.h"
#include "song_playback.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

// Reads the whole file under CORPUS_DIR in binary; a file that cannot be opened gives an empty
// vector, which the test stops on before loading.
std::vector<std::uint8_t> ReadCorpusFile(const std::string& name) {
    std::ifstream file(std::string(CORPUS_DIR) + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Sums the sample slots of every instrument, to compare with the samples column of a CorpusCase.
int SampleCount(const Song* song) {
    int count = 0;
    for (int i = 0; i < song->instrumentCount; ++i)
        count += song->instruments[i].sampleCount;
    return count;
}

// The seconds of the output in which no value reaches 1/256 of full scale.
std::vector<int> SilentSeconds(const std::vector<std::int16_t>& pcm) {
    std::vector<int> silent;
    // Two values make up each output frame, so one second spans twice PlaybackRate values.
    const std::size_t valuesPerSecond = 2 * PlaybackRate;
    for (std::size_t start = 0; start < pcm.size(); start += valuesPerSecond) {
        auto first = pcm.begin() + start;
        // The last chunk is cut at the end of the buffer, so a partial final second is still
        // checked and reported with its own index.
        auto last = pcm.begin() + std::min(pcm.size(), start + valuesPerSecond);
        // 128 is the 1/256-of-full-scale level; a second counts as silent only if every value in
        // it stays below that in magnitude.
        if (std::none_of(first, last, [](std::int16_t v) { return std::abs(v) >= 128; }))
            silent.push_back(static_cast<int>(start / valuesPerSecond));
    }
    return silent;
}

// Real samples are never all zero: an all-zero one was decoded wrongly.
std::vector<std::string> SilentSamples(const Song* song) {
    // Each hit is labelled "instrument/slot", both counted from 0, so a failure names the sample
    // that decoded badly.
    std::vector<std::string> silent;
    for (int i = 0; i < song->instrumentCount; ++i) {
        const Instrument& instrument = song->instruments[i];
        for (int slot = 0; slot < instrument.sampleCount; ++slot) {
            const Sample* sample = instrument.samples[slot];
            // Zero-length samples are skipped because all_of is true on an empty range.
            if (sample->length > 0 && std::all_of(sample->data, sample->data + sample->length,
                                                  [](std::int16_t v) { return v == 0; }))
                silent.push_back(std::to_string(i) + "/" + std::to_string(slot));
        }
    }
    return silent;
}

// Expected values for one corpus file, each checked against the loaded Song in the same order as
// the fields.
struct CorpusCase {
    const char* file;
    int channels;
    int songLength;
    int patterns; // stored, plus those the order table names beyond them
    int instruments;
    int samples;
};

// GoogleTest uses this overload to print the case, so failure messages show only the file name
// instead of the raw struct bytes.
void PrintTo(const CorpusCase& module, std::ostream* out) {
    *out << module.file;
}

class CorpusModule : public testing::TestWithParam<CorpusCase> {};

TEST_P(CorpusModule, LoadsAndSoundsForThirtySeconds) {
    const CorpusCase& module = GetParam();
    std::vector<std::uint8_t> bytes = ReadCorpusFile(module.file);
    ASSERT_FALSE(bytes.empty());
    Song* song = LoadModuleFromMemory(bytes.data(), bytes.size());
    ASSERT_NE(song, nullptr);
    // An empty string from SongLimitViolation counts as no limit broken.
    EXPECT_EQ(SongLimitViolation(song), "");
    EXPECT_EQ(song->channelCount, module.channels);
    EXPECT_EQ(song->songLength, module.songLength);
    EXPECT_EQ(song->patternCount, module.patterns);
    EXPECT_EQ(song->instrumentCount, module.instruments);
    EXPECT_EQ(SampleCount(song), module.samples);

    EXPECT_THAT(SilentSamples(song), testing::IsEmpty());

    // Some modules open with a short silence; after that the music never stops.
    std::vector<int> silent = SilentSeconds(RenderSongFrames(song, 30 * PlaybackRate));
    EXPECT_THAT(silent, testing::Each(testing::Eq(0)));
    // Reached even when an EXPECT above fails, since only an ASSERT leaves the test early.
    SongFreeData(song);
}

INSTANTIATE_TEST_SUITE_P(
    Corpus, CorpusModule,
    testing::Values(
        CorpusCase{"bleep.xm", 8, 1, 1, 1, 1}, CorpusCase{"clanbeat.xm", 2, 1, 25, 11, 2},
        CorpusCase{"mph.xm", 8, 14, 9, 7, 6}, CorpusCase{"finalman-quickie.xm", 8, 25, 11, 8, 6},
        CorpusCase{"cerror-bomberclone_numero_2.xm", 10, 19, 14, 10, 9},
        CorpusCase{"cerror-bobmberclone.xm", 14, 16, 16, 19, 15},
        CorpusCase{"song1.xm", 8, 40, 16, 20, 15}, CorpusCase{"satisfy.xm", 4, 29, 18, 10, 9},
        CorpusCase{"heroes01.xm", 8, 46, 32, 17, 17}, CorpusCase{"heroes07.xm", 10, 51, 32, 23, 20},
        CorpusCase{"song13.xm", 12, 20, 21, 13, 12}, CorpusCase{"jeu1.xm", 26, 35, 35, 15, 15},
        CorpusCase{"menu.xm", 8, 28, 25, 3, 12}),
    [](const testing::TestParamInfo<CorpusCase>& info) {
        std::string name = info.param.file;
        // Drops the three-character ".xm" extension, e.g. "finalman-quickie.xm" becomes
        // "finalman-quickie" before the loop below.
        name.resize(name.size() - 3);
        // GoogleTest accepts only letters, digits and underscores in parameter names, so
        // "finalman-quickie" ends up as "finalman_quickie".
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
