// Every corpus module gives the same bits through every mixer path, at low, common and high
// rates: a wide loop that drifts by one bit in one frame fails here.
#include "player/kavrin_player.h"
#include "player/mixer.h"
#include "tests/support/corpus_modules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using kavrin::MixerPath;

namespace {

// Long enough for the corpus's samples to reach their ends and loops at every rate.
constexpr long Seconds = 6;

// The float mix, before clipping: the mixer's own bits.
std::vector<float> Render(const std::string& module, int rate, MixerPath path) {
    std::unique_ptr<kavrin_song, void (*)(kavrin_song*)> song(
        kavrin_load_file((std::string(CORPUS_DIR) + "/" + module).c_str(), nullptr), kavrin_free);
    if (!song || kavrin_start(song.get(), rate) != KAVRIN_OK) {
        ADD_FAILURE() << module << " does not play";
        return {};
    }
    kavrin_set_looping(song.get(), 1);
    kavrin::UseMixerPath(path);
    std::vector<float> mix(2 * static_cast<std::size_t>(Seconds * rate));
    const long frames = kavrin_render_float(song.get(), mix.data(), Seconds * rate);
    kavrin::UseMixerPath(MixerPath::Wide);
    EXPECT_EQ(frames, Seconds * rate) << module;
    return mix;
}

// The first stereo frame in which the two mixes differ in any bit; -1 when none does.
long FirstDifferentFrame(const std::vector<float>& a, const std::vector<float>& b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (std::memcmp(&a[i], &b[i], sizeof(float)) != 0)
            return static_cast<long>(i / 2);
    }
    return a.size() == b.size() ? -1 : static_cast<long>(std::min(a.size(), b.size()) / 2);
}

TEST(MixerPaths, EveryCorpusModuleMixesToTheSameBitsOnEveryPath) {
    if (kavrin::UseMixerPath(MixerPath::Wide) != MixerPath::Wide)
        GTEST_SKIP() << "this CPU has only the reference path";
    const std::vector<std::string> modules = testsupport::CorpusModules(CORPUS_DIR);
    ASSERT_FALSE(modules.empty());
    for (const int rate : {8000, 22050, 48000, 96000}) {
        for (const std::string& module : modules) {
            const std::vector<float> reference = Render(module, rate, MixerPath::Reference);
            const std::vector<float> wide = Render(module, rate, MixerPath::Wide);
            EXPECT_EQ(FirstDifferentFrame(reference, wide), -1)
                << module << " at " << rate << " Hz";
        }
    }
}

} // namespace
