// Mixer throughput through the player's host API: a module whose 32 channels play looping 16-bit
// noise at assorted pitches, rendered block by block, in voice-frames per second; with steady
// volumes, and with a new volume on every channel every 128 frames, so that every frame is inside
// a volume ramp. Each through every mixer path this CPU has, in both playback profiles.
#include "mixer.h"
#include "player/kavrin_player.h"
#include "xmwriter/xm_writer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace xmwriter;
using kavrin::MixerPath;

constexpr int Rate = 44100;
constexpr int BlockFrames = 884; // one block at 44100 Hz
constexpr int Channels = 32;
constexpr int Rows = 64;
// Speed 1 at this tempo makes every row a tick of 128 frames, the length of a volume ramp.
constexpr std::uint16_t RampTempo = 861;

// Noise of assorted lengths, looping forward, one instrument per channel.
std::vector<XmInstrument> NoiseInstruments() {
    std::mt19937 random(1);
    std::uniform_int_distribution<int> value(-32768, 32767);
    std::vector<XmInstrument> instruments(Channels);
    for (int i = 0; i < Channels; ++i) {
        const auto length = static_cast<std::uint32_t>(1000 + 613 * i);
        XmSample sample{.bits = 16, .loopType = 1, .loopStart = 0, .loopLength = length};
        sample.data.resize(length);
        for (std::int16_t& frame : sample.data)
            frame = static_cast<std::int16_t>(value(random));
        instruments[i].samples.push_back(sample);
    }
    return instruments;
}

// Every channel starts a note on the first row, from low to high; with changingVolumes, every
// row sets the volume of every channel, alternating between two levels.
std::vector<std::uint8_t> NoiseModule(bool changingVolumes) {
    XmModule module{.channelCount = Channels,
                    .defaultSpeed = 1,
                    .defaultBpm = changingVolumes ? RampTempo : std::uint16_t{125}};
    XmPattern pattern{.rows = Rows};
    pattern.cells.resize(Rows * Channels);
    for (int channel = 0; channel < Channels; ++channel) {
        pattern.cells[channel] = {.note = static_cast<std::uint8_t>(30 + channel),
                                  .instrument = static_cast<std::uint8_t>(channel + 1)};
        for (int row = 0; changingVolumes && row < Rows; ++row)
            pattern.cells[row * Channels + channel].volume = row % 2 ? 0x20 : 0x50;
    }
    module.patterns.push_back(pattern);
    module.instruments = NoiseInstruments();
    return WriteXm(module);
}

void Mix(benchmark::State& state, bool changingVolumes, MixerPath path, int profile) {
    if (kavrin::UseMixerPath(path) != path) {
        state.SkipWithError("this CPU does not have the path");
        return;
    }
    std::vector<std::uint8_t> bytes = NoiseModule(changingVolumes);
    std::unique_ptr<kavrin_song, void (*)(kavrin_song*)> song(
        kavrin_load_memory(bytes.data(), bytes.size(), nullptr), kavrin_free);
    if (!song || kavrin_set_profile(song.get(), profile) != KAVRIN_OK ||
        kavrin_start(song.get(), Rate) != KAVRIN_OK) {
        state.SkipWithError("the module does not play");
        return;
    }
    kavrin_set_looping(song.get(), 1);
    std::vector<float> mix(2 * BlockFrames);
    for (auto _ : state) {
        kavrin_render_float(song.get(), mix.data(), BlockFrames);
        benchmark::DoNotOptimize(mix.data());
    }
    state.SetItemsProcessed(state.iterations() * Channels * BlockFrames);
}

BENCHMARK_CAPTURE(Mix, SteadyReference_ft2, false, MixerPath::Reference, KAVRIN_PROFILE_FT2);
BENCHMARK_CAPTURE(Mix, SteadyReference_seed, false, MixerPath::Reference, KAVRIN_PROFILE_SEED);
BENCHMARK_CAPTURE(Mix, SteadyWide_ft2, false, MixerPath::Wide, KAVRIN_PROFILE_FT2);
BENCHMARK_CAPTURE(Mix, SteadyWide_seed, false, MixerPath::Wide, KAVRIN_PROFILE_SEED);
BENCHMARK_CAPTURE(Mix, RampedReference_ft2, true, MixerPath::Reference, KAVRIN_PROFILE_FT2);
BENCHMARK_CAPTURE(Mix, RampedReference_seed, true, MixerPath::Reference, KAVRIN_PROFILE_SEED);
BENCHMARK_CAPTURE(Mix, RampedWide_ft2, true, MixerPath::Wide, KAVRIN_PROFILE_FT2);
BENCHMARK_CAPTURE(Mix, RampedWide_seed, true, MixerPath::Wide, KAVRIN_PROFILE_SEED);

} // namespace

BENCHMARK_MAIN();
