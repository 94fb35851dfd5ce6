// Mixer throughput: 32 voices playing forward-looping 16-bit samples at assorted steps, in
// voice-frames per second, with steady volumes and with every frame inside a volume ramp; and the
// conversion of a block to 16-bit PCM, in frames per second.
#include "player/mixer.h"
#include "player/output_settings.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

using namespace kavrin;

namespace {

constexpr int BlockFrames = 884; // one block at 44100 Hz
constexpr int RampFrames = 128;

// Forward-looping samples of assorted lengths with noise in them, and the voices playing them.
struct LoopingVoices {
    std::vector<std::vector<std::int16_t>> data;
    std::vector<Sample> samples;

    LoopingVoices() : data(MixedVoiceCount), samples(MixedVoiceCount) {
        std::mt19937 random(1);
        std::uniform_int_distribution<int> value(-32768, 32767);
        for (int i = 0; i < MixedVoiceCount; ++i) {
            const std::uint32_t length = 1000 + 613 * i;
            data[i].resize(length + 8);
            for (std::uint32_t f = 0; f < length; ++f)
                data[i][f] = static_cast<std::int16_t>(value(random));
            data[i][length] = data[i][0]; // guard: the loop's first frame
            samples[i] = {};
            samples[i].data = data[i].data();
            samples[i].length = length;
            samples[i].loopLength = length;
            samples[i].loopMode = ForwardLoop;
            samples[i].bits = 16;

            MixerVoice& voice = voices[i];
            voice = {};
            voice.sample = &samples[i];
            voice.direction = 1;
            // Steps from 0.3 to 2.9: low notes to high.
            const double step = 0.3 + 2.6 * i / (MixedVoiceCount - 1);
            voice.stepWhole = static_cast<std::int32_t>(step);
            voice.stepFraction = static_cast<std::uint32_t>((step - voice.stepWhole) * 0x1p32);
            voice.leftVolume = voice.seenLeftVolume = voice.currentLeftVolume = 100;
            voice.rightVolume = voice.seenRightVolume = voice.currentRightVolume = 60;
        }
        rampLength = RampFrames;
        rampStep = 1.0f / RampFrames;
    }
    ~LoopingVoices() {
        for (MixerVoice& voice : voices)
            voice = {};
    }
};

void MixSteady(benchmark::State& state) {
    LoopingVoices playing;
    std::vector<float> mix(2 * BlockFrames);
    for (auto _ : state) {
        std::memset(mix.data(), 0, mix.size() * sizeof(float));
        MixVoices(mix.data(), BlockFrames);
        benchmark::DoNotOptimize(mix.data());
    }
    state.SetItemsProcessed(state.iterations() * MixedVoiceCount * BlockFrames);
}
BENCHMARK(MixSteady);

// New volume targets every ramp length, so every frame is ramped.
void MixRamped(benchmark::State& state) {
    LoopingVoices playing;
    std::vector<float> mix(2 * BlockFrames);
    std::uint8_t target = 0;
    for (auto _ : state) {
        std::memset(mix.data(), 0, mix.size() * sizeof(float));
        for (int done = 0; done < BlockFrames; done += RampFrames) {
            target ^= 0x7F;
            for (int i = 0; i < MixedVoiceCount; ++i) {
                voices[i].leftVolume = target;
                voices[i].rightVolume = static_cast<std::uint8_t>(127 - target);
            }
            MixVoices(mix.data() + 2 * done, std::min(RampFrames, BlockFrames - done));
        }
        benchmark::DoNotOptimize(mix.data());
    }
    state.SetItemsProcessed(state.iterations() * MixedVoiceCount * BlockFrames);
}
BENCHMARK(MixRamped);

void Clip(benchmark::State& state) {
    std::vector<float> mix(2 * BlockFrames);
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(-40000.0f, 40000.0f);
    for (float& sample : mix)
        sample = value(random);
    std::vector<std::int16_t> pcm(2 * BlockFrames);
    for (auto _ : state) {
        ClipToPcm16(pcm.data(), mix.data(), BlockFrames);
        benchmark::DoNotOptimize(pcm.data());
    }
    state.SetItemsProcessed(state.iterations() * BlockFrames);
}
BENCHMARK(Clip);

} // namespace

BENCHMARK_MAIN();
