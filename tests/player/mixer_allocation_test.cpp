// The mixer runs on the time-critical fill thread and must not allocate. This program links
// counting allocation functions and mixes every kind of voice.
#include "allocation_counter.h"
#include "mixer.h"
#include "mixer_voices.h"
#include "song_builder.h"
#include "song_memory.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kavrin;

namespace {

using namespace testsupport;

TEST(MixerAllocation, MixingAndConversionAllocateNothing) {
    OwnedSample forward{NewSample({.frames = std::vector<std::int16_t>(64, 1000),
                                   .loopMode = ForwardLoop,
                                   .loopLength = 64})};
    OwnedSample pingPong{NewSample({.frames = std::vector<std::int16_t>(64, -1000),
                                    .loopMode = PingPongLoop,
                                    .loopStart = 0,
                                    .loopLength = 64})};
    OwnedSample once{NewSample({.frames = std::vector<std::int16_t>(500, 2000)})};
    std::vector<float> mix(2 * 1024);
    std::vector<std::int16_t> pcm(2 * 1024);
    ResetVoices();
    SetRampLength(128);
    for (int i = 0; i < MixedVoiceCount; ++i) {
        Sample* samples[] = {forward.get(), pingPong.get(), once.get(), &EmptySample};
        MixerVoice& voice = PlayVoice(i, samples[i % 4], 0.5 + 0.37 * i, 0, 0);
        voice.leftVolume = static_cast<std::uint8_t>(4 * i);
        voice.rightVolume = static_cast<std::uint8_t>(127 - 4 * i);
    }

    void* volatile probe = ::operator new(16); // proves the counter sees allocations
    ::operator delete(probe);
    ASSERT_GT(AllocationCount(), 0);

    const long before = AllocationCount();
    for (int block = 0; block < 8; ++block) {
        MixVoices(mix.data(), 1024);
        ClipToPcm16(pcm.data(), mix.data(), 1024);
    }
    const long after = AllocationCount();
    EXPECT_EQ(after, before);
    EXPECT_EQ(voices[2].sample, nullptr); // the voice without loop has ended
    ResetVoices();
}

} // namespace
