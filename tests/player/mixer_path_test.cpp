// Every corpus module gives the same bits through every mixer path: whole songs at the rate xmplay
// renders at, and the first seconds at low and high rates. A wide loop that drifts by one bit in
// one frame fails here.
#include "corpus_modules.h"
#include "mixer.h"
#include "player/kavrin_player.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kavrin::MixerPath;

namespace {

// Long enough for the corpus's samples to reach their ends and loops at every rate.
constexpr long Seconds = 6;

using SongPointer = std::unique_ptr<kavrin_song, void (*)(kavrin_song*)>;

// The module started at rate on the given mixer path; null (and a failure) when it does not play.
SongPointer Started(const std::string& module, int rate, MixerPath path) {
    SongPointer song(kavrin_load_file((std::string(CORPUS_DIR) + "/" + module).c_str(), nullptr),
                     kavrin_free);
    if (!song || kavrin_start(song.get(), rate) != KAVRIN_OK) {
        ADD_FAILURE() << module << " does not play";
        return SongPointer(nullptr, kavrin_free);
    }
    kavrin::UseMixerPath(path);
    return song;
}

// The first seconds of the float mix, before clipping: the mixer's own bits.
std::vector<float> RenderFirstSeconds(const std::string& module, int rate, MixerPath path) {
    SongPointer song = Started(module, rate, path);
    if (!song)
        return {};
    kavrin_set_looping(song.get(), 1);
    std::vector<float> mix(2 * static_cast<std::size_t>(Seconds * rate));
    const long frames = kavrin_render_float(song.get(), mix.data(), Seconds * rate);
    kavrin::UseMixerPath(MixerPath::Wide);
    EXPECT_EQ(frames, Seconds * rate) << module;
    return mix;
}

// The whole song in 16-bit samples: the bytes a render to WAV writes.
std::vector<std::int16_t> RenderWholeSong(const std::string& module, int rate, MixerPath path) {
    SongPointer song = Started(module, rate, path);
    if (!song)
        return {};
    constexpr long Block = 4096;
    std::vector<std::int16_t> pcm;
    long frames = Block;
    while (frames == Block) {
        const std::size_t done = pcm.size();
        pcm.resize(done + 2 * Block);
        frames = std::max(kavrin_render_int16(song.get(), pcm.data() + done, Block), 0L);
        pcm.resize(done + 2 * static_cast<std::size_t>(frames));
    }
    kavrin::UseMixerPath(MixerPath::Wide);
    return pcm;
}

// The first stereo frame in which the two renders differ in any bit; -1 when none does.
template <typename Value>
long FirstDifferentFrame(const std::vector<Value>& a, const std::vector<Value>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(Value)) != 0)
            return static_cast<long>(i / 2);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()) / 2);
}

bool WidePathRuns() {
    return kavrin::UseMixerPath(MixerPath::Wide) == MixerPath::Wide;
}

TEST(MixerPaths, EveryCorpusModuleRendersWholeToTheSameBytesOnEveryPath) {
    if (!WidePathRuns())
        GTEST_SKIP() << "this CPU has only the reference path";
    const std::vector<std::string> modules = testsupport::CorpusModules(CORPUS_DIR);
    ASSERT_FALSE(modules.empty());
    for (const std::string& module : modules) {
        const std::vector<std::int16_t> reference =
            RenderWholeSong(module, 44100, MixerPath::Reference);
        const std::vector<std::int16_t> wide = RenderWholeSong(module, 44100, MixerPath::Wide);
        EXPECT_FALSE(reference.empty()) << module;
        EXPECT_EQ(FirstDifferentFrame(reference, wide), -1) << module;
    }
}

TEST(MixerPaths, EveryCorpusModuleMixesToTheSameBitsOnEveryPath) {
    if (!WidePathRuns())
        GTEST_SKIP() << "this CPU has only the reference path";
    const std::vector<std::string> modules = testsupport::CorpusModules(CORPUS_DIR);
    ASSERT_FALSE(modules.empty());
    for (const int rate : {8000, 22050, 44100, 48000, 96000}) {
        for (const std::string& module : modules) {
            const std::vector<float> reference =
                RenderFirstSeconds(module, rate, MixerPath::Reference);
            const std::vector<float> wide = RenderFirstSeconds(module, rate, MixerPath::Wide);
            EXPECT_EQ(FirstDifferentFrame(reference, wide), -1)
                << module << " at " << rate << " Hz";
        }
    }
}

} // namespace
