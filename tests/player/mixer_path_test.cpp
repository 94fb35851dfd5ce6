// Every corpus module gives the same bits through every mixer path: whole songs at the rate xmplay
// renders at, and the first seconds at low and high rates. A wide loop that drifts by one bit in
// one frame fails here. Then single voices in the corners the corpus may miss, and the conversion
// to 16 bits at its extremes.
#include "corpus_modules.h"
#include "mixer.h"
#include "mixer_voices.h"
#include "player/kavrin_player.h"
#include "song_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

using kavrin::MixerPath;
using kavrin::MixerVoice;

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

// A sample of noise with its loop.
struct NoiseSample {
    int length;
    std::uint8_t loopMode;
    std::uint32_t loopStart;
    std::uint32_t loopLength;
};

// The volumes a voice has reached when it starts, and those it ramps to.
struct Volumes {
    std::uint8_t fromLeft, fromRight;
    std::uint8_t toLeft, toRight;
};

// One voice, mixed in calls of the given sizes.
struct VoiceCase {
    const char* name;
    NoiseSample sample;
    double step;
    Volumes volumes;
    std::int32_t rampLength;
    std::vector<int> calls; // frames per MixVoices call
};

// Full-scale noise, so that every lane's frame and interpolation show in the sums.
std::vector<std::int16_t> Noise(int length) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<std::int16_t> frames(length);
    for (std::int16_t& frame : frames)
        frame = static_cast<std::int16_t>(value(random));
    return frames;
}

// The mix and where the voice ended up.
struct VoiceResult {
    std::vector<float> mix;
    std::vector<std::int64_t> state;
};

std::vector<std::int64_t> StateOf(const MixerVoice& voice) {
    return {voice.sample != nullptr, voice.positionWhole,     voice.positionFraction,
            voice.direction,         voice.currentLeftVolume, voice.currentRightVolume,
            voice.rampFramesLeft};
}

VoiceResult MixVoiceCase(const VoiceCase& c, MixerPath path) {
    testsupport::ResetVoices();
    testsupport::SetRampLength(c.rampLength);
    const testsupport::OwnedSample sample(
        testsupport::NewSample({.frames = Noise(c.sample.length),
                                .loopMode = c.sample.loopMode,
                                .loopStart = c.sample.loopStart,
                                .loopLength = c.sample.loopLength}));
    MixerVoice& voice =
        testsupport::PlayVoice(0, sample.get(), c.step, c.volumes.fromLeft, c.volumes.fromRight);
    voice.leftVolume = c.volumes.toLeft;
    voice.rightVolume = c.volumes.toRight;
    kavrin::UseMixerPath(path);
    VoiceResult result;
    for (const int frames : c.calls) {
        std::vector<float> mix(2 * static_cast<std::size_t>(frames));
        kavrin::MixVoices(mix.data(), frames);
        result.mix.insert(result.mix.end(), mix.begin(), mix.end());
    }
    result.state = StateOf(voice);
    kavrin::UseMixerPath(MixerPath::Wide);
    testsupport::ResetVoices();
    testsupport::SetRampLength(0);
    return result;
}

TEST(MixerPaths, SingleVoicesInTheWideLoopsCornersMixToTheSameBits) {
    if (!WidePathRuns())
        GTEST_SKIP() << "this CPU has only the reference path";
    const VoiceCase cases[] = {
        // Gains that cross powers of two, up on one side and down to almost nothing on the other,
        // from ramps starting inside a block.
        {"exponents crossed", {900, ForwardLoop, 0, 900}, 1.0, {40, 255, 200, 3}, 128, {13, 300}},
        {"ramp at a low rate", {900, ForwardLoop, 0, 900}, 0.37, {255, 0, 1, 254}, 23, {7, 64}},
        {"loop end in a window", {40, ForwardLoop, 0, 37}, 0.77, {90, 90, 90, 90}, 128, {500}},
        {"ramp over a loop end", {40, ForwardLoop, 3, 30}, 1.13, {10, 250, 250, 10}, 128, {3, 400}},
        {"large steps", {900, ForwardLoop, 0, 900}, 3.3, {200, 60, 200, 60}, 128, {1000}},
        {"ping-pong, large step", {300, PingPongLoop, 100, 150}, 2.7, {60, 200, 18, 2}, 128, {900}},
        {"shorter than a window", {9, PingPongLoop, 0, 9}, 0.6, {128, 128, 128, 128}, 128, {200}},
        {"end inside a block", {100, NoLoop, 0, 0}, 1.3, {255, 255, 0, 0}, 128, {200}},
    };
    for (const VoiceCase& c : cases) {
        const VoiceResult reference = MixVoiceCase(c, MixerPath::Reference);
        const VoiceResult wide = MixVoiceCase(c, MixerPath::Wide);
        EXPECT_EQ(FirstDifferentFrame(reference.mix, wide.mix), -1) << c.name;
        EXPECT_EQ(reference.state, wide.state) << c.name;
    }
}

TEST(MixerPaths, ClippingGivesTheSameBitsOnEveryPathAtTheExtremes) {
    if (!WidePathRuns())
        GTEST_SKIP() << "this CPU has only the reference path";
    constexpr float Infinity = std::numeric_limits<float>::infinity();
    const float extremes[] = {
        32767.5f, 32766.5f, -32768.5f, -32767.5f,     40000.0f,       -40000.0f,  1e30f,
        -1e30f,   Infinity, -Infinity, std::nanf(""), -std::nanf(""), 2.5f,       -2.5f,
        0.5f,     -0.5f,    -0.0f,     1e-40f,        32767.49f,      -32768.49f, 3.5f};
    // Every value at many places in a vector, and some left over for each narrower loop.
    std::vector<float> mix;
    for (int repeat = 0; repeat < 16; ++repeat)
        mix.insert(mix.end(), std::begin(extremes) + repeat % 5, std::end(extremes));
    mix.resize(16 * 18 + 8 + 2);
    const auto frames = static_cast<std::int32_t>(mix.size() / 2);
    std::vector<std::int16_t> reference(mix.size()), wide(mix.size());
    kavrin::UseMixerPath(MixerPath::Reference);
    kavrin::ClipToPcm16(reference.data(), mix.data(), frames);
    kavrin::UseMixerPath(MixerPath::Wide);
    kavrin::ClipToPcm16(wide.data(), mix.data(), frames);
    EXPECT_EQ(FirstDifferentFrame(reference, wide), -1);
}

} // namespace
