/*
 * Checks the mixer one voice at a time against exactly computed floats. Each MixerTest starts from
 * the shared `voices` array reset and a 128-frame ramp. Samples made with Keep stay alive until
 * the fixture ends, so voices may point into them. A test starts voices with PlayVoice, runs
 * MixVoices through Mix into an interleaved stereo buffer, and splits it with Left and Right. It
 * then checks where each voice ended: position, fraction, direction and ramp fields. The last two
 * tests check ClipToPcm16's rounding, clamping and empty input.
 */
#include "mixer.h"
#include "mixer_voices.h"
#include "song_builder.h"
#include "song_memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

using namespace kavrin;

namespace {

using namespace testsupport;

// Volume 255 is a gain of 1, so volume v scales a frame by v/255; for example 10000 at volume 127
// mixes to 10000 * 127 * UnitGain.
constexpr float UnitGain = 1.0f / 255.0f;

class MixerTest : public ::testing::Test {
  protected:
    // `voices` is global state shared by every test in the program, so each test must start from a
    // reset. The ramp tests below rely on the 128-frame ramp set here.
    void SetUp() override {
        ResetVoices();
        SetRampLength(128);
    }
    // TearDown runs before the fixture's members are destroyed, so voices drop their pointers into
    // `samples` before those samples are freed.
    void TearDown() override {
        ResetVoices();
        SetRampLength(0);
    }

    // The returned pointer is owned by `samples` and stays valid for the rest of the test.
    Sample* Keep(const SampleSetup& setup) {
        samples.emplace_back(NewSample(setup));
        return samples.back().get();
    }
    // Frames 0, 100, 200, ... so a value shows the position it came from.
    Sample* Ramp(int length, std::uint8_t loopMode = NoLoop, std::uint32_t loopStart = 0,
                 std::uint32_t loopLength = 0) {
        // Frame i holds 100*i, so a mixed 550 can only come from halfway between frames 5 and 6.
        std::vector<std::int16_t> frames;
        for (int i = 0; i < length; ++i)
            frames.push_back(static_cast<std::int16_t>(100 * i));
        return Keep({.frames = frames,
                     .loopMode = loopMode,
                     .loopStart = loopStart,
                     .loopLength = loopLength});
    }
    // The forward loop covers the whole sample, so the voice never ends, and every frame mixes to
    // value times gain.
    Sample* Constant(int length, std::int16_t value) {
        return Keep({.frames = std::vector<std::int16_t>(length, value),
                     .loopMode = ForwardLoop,
                     .loopLength = static_cast<std::uint32_t>(length)});
    }

    std::vector<OwnedSample> samples;
};

// A nonzero initial value shows that MixVoices adds into the buffer rather than overwriting it:
// silent frames keep 0.25.
std::vector<float> Mix(int frames, float initial = 0.0f) {
    std::vector<float> mix(2 * frames, initial);
    MixVoices(mix.data(), frames);
    return mix;
}

// Frames are interleaved, so channel 0 (left) sits at even indices and channel 1 (right) at odd
// ones.
std::vector<float> Channel(const std::vector<float>& mix, int channel) {
    std::vector<float> values;
    for (std::size_t i = channel; i < mix.size(); i += 2)
        values.push_back(mix[i]);
    return values;
}

std::vector<float> Left(const std::vector<float>& mix) {
    return Channel(mix, 0);
}
std::vector<float> Right(const std::vector<float>& mix) {
    return Channel(mix, 1);
}

// Voice 40 lies beyond the first 32 voices and is never mixed. voices[3] has volumes but no
// sample, so it is not mixed either.
TEST_F(MixerTest, OnlyVoicesWithSamplesAmongTheFirst32AddToTheBuffer) {
    Sample* sample = Constant(16, 1000);
    MixerVoice& silent = voices[3];
    silent.leftVolume = silent.rightVolume = 255;
    PlayVoice(40, sample, 1.0, 255, 255);
    EXPECT_EQ(Mix(8, 0.25f), std::vector<float>(16, 0.25f));

    PlayVoice(0, sample, 1.0, 255, 255);
    PlayVoice(31, sample, 1.0, 255, 0);
    std::vector<float> mix = Mix(4, 0.25f);
    // Left is 0.25 + 1000 from voice 0 + 1000 from voice 31. Right gets only voice 0's 1000,
    // because voice 31's right volume is 0.
    EXPECT_EQ(Left(mix), std::vector<float>(4, 2000.25f));
    EXPECT_EQ(Right(mix), std::vector<float>(4, 1000.25f));
    // A voice outside the mixed range is not advanced either.
    EXPECT_EQ(voices[40].positionWhole, 0);
}

// Zero frames, negative frames and a null buffer each return without moving or ending the voice.
TEST_F(MixerTest, NoFramesMixNothing) {
    MixerVoice& voice = PlayVoice(0, &EmptySample, 1.0, 255, 255);
    float mix[2] = {};
    MixVoices(mix, 0);
    MixVoices(mix, -5);
    MixVoices(nullptr, 4);
    EXPECT_EQ(voice.sample, &EmptySample);
}

// At step 0.5, each output frame moves half a sample frame. Position 3.5 gives (4000+0)/2 = 2000.
// At position 4 the voice ends, and its position is cleared to 0.
TEST_F(MixerTest, SampleWithoutLoopEndsMidCall) {
    Sample* sample = Keep({.frames = {1000, 2000, 3000, 4000}});
    MixerVoice& voice = PlayVoice(0, sample, 0.5, 255, 255);
    std::vector<float> mix = Mix(12);
    // The last frame interpolates towards the zero behind the sample.
    const std::vector<float> expected = {1000, 1500, 2000, 2500, 3000, 3500,
                                         4000, 2000, 0,    0,    0,    0};
    EXPECT_EQ(Left(mix), expected);
    EXPECT_EQ(Right(mix), expected);
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(voice.positionWhole, 0);
    EXPECT_EQ(voice.positionFraction, 0u);
}

// Step 0 keeps the position fixed, so the output is 16384 times the weight. For example,
// 0x80000000 gives a weight of 0.5 and 8192. For 0xFFFFFFFF, (2^31-1)/2^31 rounds to 1.0 in float.
TEST_F(MixerTest, InterpolationWeightIsTheUpper31BitsOfTheFraction) {
    struct Case {
        std::uint32_t fraction;
        float expected;
    };
    const Case cases[] = {
        {0x00000000, 0.0f},     {0x00000001, 0.0f}, // the lowest bit is ignored
        {0x00000002, 0x1p-17f}, {0x80000000, 8192.0f},
        {0xC0000001, 12288.0f}, {0xFFFFFFFF, 16384.0f}, // the weight rounds to 1
    };
    Sample* sample = Keep({.frames = {0, 16384}});
    for (const Case& c : cases) {
        MixerVoice& voice = PlayVoice(0, sample, 0.0, 255, 0);
        voice.positionFraction = c.fraction;
        EXPECT_EQ(Left(Mix(1))[0], c.expected) << std::hex << c.fraction;
    }
}

// Positions run 0, 9.5→5.5, 15→7, 16.5→4.5, 14→6, 15.5→7.5 and 17→5, wrapping by 4 as often as
// needed. At 7.5 the output blends 700 with the guard's 400 to give 550. The last step leaves the
// voice at 6.5.
TEST_F(MixerTest, ForwardLoopWrapsBySeveralLengthsAtOnce) {
    // Loop 4..8; the guard value behind it is a copy of frame 4.
    MixerVoice& voice = PlayVoice(0, Ramp(8, ForwardLoop, 4, 4), 9.5, 255, 255);
    EXPECT_EQ(Left(Mix(7)), (std::vector<float>{0, 550, 700, 450, 600, 550, 500}));
    EXPECT_GE(voice.positionWhole, 4);
    EXPECT_LT(voice.positionWhole, 8);
    EXPECT_EQ(voice.positionFraction, 0x80000000u);
}

TEST_F(MixerTest, PingPongReachingTheEndExactlyTurnsJustBeforeIt) {
    // Loop 2..6; the guard value behind it is a copy of frame 5.
    MixerVoice& voice = PlayVoice(0, Ramp(8, PingPongLoop, 2, 4), 1.0, 255, 255);
    // At step 1, reaching 6 exactly turns the voice to 5 with fraction 0xFFFFFFFF, not to 6. In
    // the second call it plays back down to 200 at the loop start, then forward again.
    EXPECT_EQ(Left(Mix(6)), (std::vector<float>{0, 100, 200, 300, 400, 500}));
    EXPECT_EQ(voice.positionWhole, 5);
    EXPECT_EQ(voice.positionFraction, 0xFFFFFFFFu);
    EXPECT_EQ(voice.direction, 2);
    EXPECT_EQ(Left(Mix(9)), (std::vector<float>{500, 500, 400, 300, 200, 300, 400, 500, 500}));
    EXPECT_EQ(voice.direction, 2);
}

TEST_F(MixerTest, PingPongTurningAtLoopStartZeroStaysInsideTheData) {
    Sample* sample = Keep({.frames = {1000, 2000, 3000, 4000},
                           .loopMode = PingPongLoop,
                           .loopStart = 0,
                           .loopLength = 4});
    MixerVoice& voice = PlayVoice(0, sample, 1.0, 255, 255);
    voice.positionWhole = 2;
    voice.direction = 2;
    // Starting at 2 in direction 2, the voice plays 3000, 2000, 1000, then turns at frame 0
    // without reading before the data. It goes forward to 4000 and turns again at the end.
    EXPECT_EQ(Left(Mix(7)), (std::vector<float>{3000, 2000, 1000, 2000, 3000, 4000, 4000}));
    EXPECT_EQ(voice.direction, 2);
}

#if defined(__linux__) && UINTPTR_MAX > 0xFFFFFFFF
// A ping-pong loop ending at frame 2^30 (a sample of 2 GiB, mapped but never written outside
// the loop) plays as the same loop placed at the sample's start. It needs a 64-bit address space
// and memory mapped on demand.
TEST_F(MixerTest, PingPongLoopsFarIntoAHugeSampleTurnAsNearItsStart) {
    // The loop ends at frame 2^30. Values adds room for the four loop frames and spare frames
    // behind them.
    constexpr std::uint32_t LoopStart = (1u << 30) - 4;
    constexpr std::size_t Values = LoopStart + 4 + 8;
    // An anonymous MAP_NORESERVE mapping reads as zero and only gets pages where it is written, so
    // 2 GiB costs just the few touched pages.
    void* mapped = mmap(nullptr, Values * sizeof(std::int16_t), PROT_READ | PROT_WRITE,
                        MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    auto* data = static_cast<std::int16_t*>(mapped);
    // The fifth value is the guard behind the loop, a copy of frame 3.
    const std::int16_t loop[] = {100, 200, 300, 400, 400}; // the guard copies the last frame
    std::copy(std::begin(loop), std::end(loop), data + LoopStart);
    Sample huge{};
    huge.data = data;
    huge.length = LoopStart + 4;
    huge.loopStart = LoopStart;
    huge.loopLength = 4;
    huge.loopMode = PingPongLoop;
    Sample* near = Keep({.frames = {100, 200, 300, 400},
                         .loopMode = PingPongLoop,
                         .loopStart = 0,
                         .loopLength = 4});

    // The far loop is heard on the left and the same loop at frame 0 on the right. Equal channels
    // mean the far loop turns exactly like the near one, including at step 5.5, which is wider
    // than the loop.
    for (double step : {1.0, 0.75, 5.5}) {
        MixerVoice& far = PlayVoice(0, &huge, step, 255, 0); // heard on the left
        far.positionWhole = LoopStart;
        PlayVoice(1, near, step, 0, 255); // on the right
        const std::vector<float> mix = Mix(40);
        EXPECT_EQ(Left(mix), Right(mix)) << step;
        EXPECT_GE(far.positionWhole, static_cast<std::int32_t>(LoopStart) - 1) << step;
        EXPECT_LT(far.positionWhole, static_cast<std::int32_t>(LoopStart) + 4) << step;
    }
    munmap(mapped, Values * sizeof(std::int16_t));
}
#endif

// The cases include loops of one frame, loops starting at 0, and steps far wider than the loop,
// such as 23.01 over 5 frames. Any value outside 0..700 would mean reading outside the 8-frame
// Ramp.
TEST_F(MixerTest, LoopingVoicesStayInsideTheirLoop) {
    struct Case {
        std::uint8_t loopMode;
        std::uint32_t loopStart, loopLength;
        double step;
    };
    const Case cases[] = {
        {ForwardLoop, 4, 4, 9.5},   {ForwardLoop, 0, 1, 3.3},  {ForwardLoop, 7, 1, 0.3},
        {PingPongLoop, 2, 4, 9.75}, {PingPongLoop, 0, 1, 2.5}, {PingPongLoop, 0, 3, 7.1},
        {PingPongLoop, 3, 1, 0.3},  {PingPongLoop, 0, 2, 1.0}, {PingPongLoop, 1, 5, 23.01},
    };
    for (const Case& c : cases) {
        MixerVoice& voice =
            PlayVoice(0, Ramp(8, c.loopMode, c.loopStart, c.loopLength), c.step, 255, 255);
        for (int call = 0; call < 20; ++call) {
            for (float value : Mix(37))
                ASSERT_TRUE(value >= 0 && value <= 700) << value;
            ASSERT_NE(voice.sample, nullptr);
            // A ping-pong voice may sit one unit before its loop start, just after a turn there.
            const std::int32_t lowest = c.loopMode == PingPongLoop && c.loopStart > 0
                                            ? static_cast<std::int32_t>(c.loopStart) - 1
                                            : static_cast<std::int32_t>(c.loopStart);
            ASSERT_GE(voice.positionWhole, lowest) << c.step;
            ASSERT_LT(voice.positionWhole, static_cast<std::int32_t>(c.loopStart + c.loopLength))
                << c.step;
        }
    }
}

TEST_F(MixerTest, SamplesThatCannotPlayEndTheVoice) {
    // noData claims 8 frames but has no data pointer.
    Sample noData{};
    noData.length = noData.loopLength = 8;
    struct Case {
        const char* what;
        Sample* sample;
        std::vector<float> expectedLeft;
    };
    const Case cases[] = {
        {"empty sample", &EmptySample, {0, 0, 0}},
        {"length without data", &noData, {0, 0, 0}},
        {"forward loop of no frames", Ramp(2, ForwardLoop, 2, 0), {0, 100, 0}},
        {"ping-pong loop of no frames", Ramp(2, PingPongLoop, 2, 0), {0, 100, 0}},
    };
    for (const Case& c : cases) {
        MixerVoice& voice = PlayVoice(0, c.sample, 1.0, 255, 255);
        EXPECT_EQ(Left(Mix(3)), c.expectedLeft) << c.what;
        EXPECT_EQ(voice.sample, nullptr) << c.what;
    }
}

// The gains of a ramp: from the volume reached, growing by the increment after every frame.
std::vector<float> RampGains(std::uint8_t from, float increment, int frames) {
    // Adding the increment in float, one frame at a time, is what lets the tests compare the
    // mixer's ramp with exact equality.
    std::vector<float> gains;
    float gain = static_cast<float>(from) * UnitGain;
    for (int i = 0; i < frames; ++i) {
        gains.push_back(gain);
        gain += increment;
    }
    return gains;
}

std::vector<float> Scaled(const std::vector<float>& gains, float value) {
    std::vector<float> scaled;
    for (float gain : gains)
        scaled.push_back(value * gain);
    return scaled;
}

TEST_F(MixerTest, VolumeChangeRampsOver128FramesAndCarriesIntoTheNextCall) {
    MixerVoice& voice = PlayVoice(0, Constant(1000, 10000), 1.0, 0, 0);
    voice.leftVolume = 127;
    // The increment is the target gain spread over the 128-frame ramp.
    const float increment = 127.0f / 255.0f * (1.0f / 128.0f);

    std::vector<float> first = Mix(20);
    EXPECT_EQ(Left(first), Scaled(RampGains(0, increment, 20), 10000.0f));
    EXPECT_EQ(Right(first), std::vector<float>(20, 0.0f));
    // After 20 frames, 128 - 20 = 108 ramp frames remain. The volume reached, 127*20/128 ≈ 19.8,
    // is stored as 20.
    EXPECT_EQ(voice.rampFramesLeft, 108);
    EXPECT_EQ(voice.currentLeftVolume, 20);

    std::vector<float> second = Left(Mix(200));
    // The second call resumes from volume 20's gain rather than the accumulated float. Past the
    // ramp, every frame holds the target gain.
    std::vector<float> expected = Scaled(RampGains(20, increment, 108), 10000.0f);
    expected.resize(200, 10000.0f * (127.0f * UnitGain));
    EXPECT_EQ(second, expected);
    EXPECT_EQ(voice.rampFramesLeft, 0);
    EXPECT_EQ(voice.currentLeftVolume, 127);
    EXPECT_EQ(voice.rampLeftIncrement, increment);
    EXPECT_EQ(voice.rampRightIncrement, 0.0f);
}

TEST_F(MixerTest, RampCarriesOnAcrossLoopWraps) {
    MixerVoice& voice = PlayVoice(0, Constant(10, 10000), 1.0, 255, 0);
    voice.leftVolume = 0;
    voice.rightVolume = 255;
    std::vector<float> mix = Mix(300);
    std::vector<float> left = Left(mix), right = Right(mix);
    // The 10-frame loop wraps about 13 times within the ramp, and both sides keep moving
    // monotonically across every wrap.
    for (int i = 1; i < 128; ++i) {
        EXPECT_LT(left[i], left[i - 1]) << i;
        EXPECT_GT(right[i], right[i - 1]) << i;
    }
    EXPECT_EQ(std::vector<float>(left.begin() + 128, left.end()), std::vector<float>(172, 0.0f));
    EXPECT_EQ(std::vector<float>(right.begin() + 128, right.end()),
              std::vector<float>(172, 10000.0f * (255.0f * UnitGain)));
    EXPECT_EQ(voice.rampFramesLeft, 0);
}

TEST_F(MixerTest, NewTargetEqualToTheVolumeReachedEndsTheRamp) {
    MixerVoice& voice = PlayVoice(0, Constant(1000, 10000), 1.0, 0, 0);
    voice.leftVolume = 127;
    Mix(64);
    // Setting the target to the volume already reached leaves nothing to ramp, so the output is
    // steady at once.
    voice.leftVolume = voice.currentLeftVolume;
    const float steady = 10000.0f * (static_cast<float>(voice.leftVolume) * UnitGain);
    EXPECT_EQ(Left(Mix(100)), std::vector<float>(100, steady));
    EXPECT_EQ(voice.rampFramesLeft, 0);
}

TEST_F(MixerTest, RampLengthZeroAppliesNewVolumesAtOnce) {
    SetRampLength(0);
    MixerVoice& voice = PlayVoice(0, Constant(100, 10000), 1.0, 0, 0);
    voice.leftVolume = 127;
    voice.rightVolume = 64;
    std::vector<float> mix = Mix(10);
    EXPECT_EQ(Left(mix), std::vector<float>(10, 10000.0f * (127.0f * UnitGain)));
    EXPECT_EQ(Right(mix), std::vector<float>(10, 10000.0f * (64.0f * UnitGain)));
    EXPECT_EQ(voice.currentLeftVolume, 127);
    EXPECT_EQ(voice.currentRightVolume, 64);
    EXPECT_EQ(voice.rampFramesLeft, 0);
}

TEST_F(MixerTest, EachVolumeReachesOnlyItsSide) {
    struct Case {
        std::uint8_t left, right;
    };
    for (const Case c : {Case{127, 0}, Case{0, 127}}) {
        MixerVoice& voice = PlayVoice(0, Constant(100, 10000), 1.0, 0, 0);
        voice.leftVolume = c.left;
        voice.rightVolume = c.right;
        std::vector<float> mix = Mix(200);
        // The silent side stays exactly 0 while the heard side ramps to 127.
        std::vector<float> heard = c.left ? Left(mix) : Right(mix);
        std::vector<float> silent = c.left ? Right(mix) : Left(mix);
        EXPECT_EQ(silent, std::vector<float>(200, 0.0f));
        EXPECT_EQ(heard.back(), 10000.0f * (127.0f * UnitGain));
    }
}

TEST(ClipToPcm16, RoundsToNearestEvenAndClamps) {
    // Halves round to even: 2.5→2, 3.5→4, -2.5→-2, 32766.5→32766. Values past the range, 1e30
    // included, clamp to 32767 or -32768.
    const float mix[] = {32767.5f, 40000.0f,  -40000.0f, 2.5f,      -0.5f, 3.5f,
                         -2.5f,    -32768.4f, 1e30f,     -32767.6f, 0.49f, 32766.5f};
    const std::int16_t expected[] = {32767, 32767,  -32768, 2,      0, 4,
                                     -2,    -32768, 32767,  -32768, 0, 32766};
    std::int16_t pcm[std::size(mix)] = {};
    // The frame count is stereo pairs, so it is half the number of floats.
    ClipToPcm16(pcm, mix, std::size(mix) / 2);
    for (std::size_t i = 0; i < std::size(mix); ++i)
        EXPECT_EQ(pcm[i], expected[i]) << mix[i];
}

TEST(ClipToPcm16, NothingHappensWithoutFramesOrBuffers) {
    const float mix[2] = {5.0f, 6.0f};
    std::int16_t pcm[2] = {1, 1};
    // Zero or negative frames and a null buffer on either side must leave pcm untouched.
    ClipToPcm16(pcm, mix, 0);
    ClipToPcm16(pcm, mix, -1);
    ClipToPcm16(nullptr, mix, 1);
    ClipToPcm16(pcm, nullptr, 1);
    EXPECT_EQ(pcm[0], 1);
    EXPECT_EQ(pcm[1], 1);
}

} // namespace
