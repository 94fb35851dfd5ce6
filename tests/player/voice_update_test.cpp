/*
 * Checks UpdateVoice, which turns a channel's levels, panning, period and start and stop requests
 * into the mixer voice's fields, and PeriodFrequency, which maps a period to Hz. The fixture sets
 * every volume factor to full scale, panning and the panning envelope to their centres, and linear
 * frequencies at 44100 Hz output. It also gives the sample a length and loop length of 1000.
 * Update writes the flags into the channel before calling UpdateVoice, and only the fields those
 * flags name are recomputed. Parameterised suites cover the panning law and the period-to-step
 * conversion.
 */
#include "voice_update.h"

#include "output_settings.h"
#include "periods.h"

#include <gtest/gtest.h>

#include <tuple>

using namespace kavrin;

namespace {

class VoiceUpdateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        outputRate = 44100;
        channel.voice = &voice;
        channel.volume = 64;
        // Full scale for each factor: envelope 64 of 64, fadeout 65536, and panning envelope 32 as
        // its centre.
        channel.volEnvOutput = 64;
        channel.fadeoutVolume = 65536;
        channel.panning = 128;
        channel.panEnvOutput = 32;
        song.globalVolume = 64;
        song.flags = LinearFrequencies;
        // A loop end of 1000 is what the start-offset test crosses.
        sample.length = sample.loopLength = 1000;
    }

    void Update(std::uint8_t flags) {
        channel.updateFlags = flags;
        UpdateVoice(channel, sample, song);
    }

    MixerVoice voice{};
    MusicChannel channel{};
    Sample sample{};
    Song song{};
};

TEST_F(VoiceUpdateTest, FullScaleGives127SplitEvenlyAtTheCentre) {
    Update(VolumeChanged | PanningChanged);
    EXPECT_EQ(voice.finalVolume, 127);
    // The 127 is shared out by panning, so the centre value 128 gives 63 on each side.
    EXPECT_EQ(voice.finalPanning, 128);
    EXPECT_EQ(voice.leftVolume, 63);
    EXPECT_EQ(voice.rightVolume, 63);
}

TEST_F(VoiceUpdateTest, VolumeUsesThePresentPanningAndLeftGrowsWithPanning) {
    // With VolumeChanged alone, the split uses the voice's stored panning of 255, not the
    // channel's 128.
    voice.finalPanning = 255;
    Update(VolumeChanged);
    EXPECT_EQ(voice.leftVolume, 127);
    EXPECT_EQ(voice.rightVolume, 0);
    channel.panning = 0;
    Update(PanningChanged);
    EXPECT_EQ(voice.leftVolume, 0);
    EXPECT_EQ(voice.rightVolume, 127);
}

TEST_F(VoiceUpdateTest, VolumeIsTheProductOfItsFactors) {
    channel.volume = 32;
    channel.volumeOffset = 16;
    channel.volEnvOutput = 32;
    channel.fadeoutVolume = 32768;
    song.globalVolume = 32;
    Update(VolumeChanged);
    // 255 x 48/64 x 1/2 x 1/2 x 1/2 / 2 = 11.95
    EXPECT_EQ(voice.finalVolume, 11);
}

// Out-of-range inputs are clamped to 0..127 instead of overflowing the byte fields; a negative
// volume gives 0.
TEST_F(VoiceUpdateTest, DamagedLevelsNeitherOverflowNorWrapTheVolumeBytes) {
    channel.volume = 200;
    channel.volEnvOutput = 65535;
    channel.fadeoutVolume = 1 << 30;
    song.globalVolume = 1000;
    voice.finalPanning = 255;
    Update(VolumeChanged);
    EXPECT_EQ(voice.finalVolume, 127);
    EXPECT_EQ(voice.leftVolume, 127);
    channel.volume = -50;
    Update(VolumeChanged);
    EXPECT_EQ(voice.finalVolume, 0);
    EXPECT_EQ(voice.leftVolume, 0);
}

// panning, panEnvOutput, expected finalPanning.
class PanningLawTest : public VoiceUpdateTest,
                       public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(PanningLawTest, EnvelopeMovesPanningMostAtTheCentreAndClamps) {
    // The envelope moves panning by (envelope - 32) times the distance to the nearer edge, divided
    // by 32. For panning 100 the distance is 100, so 33 gives 100 + 3 = 103 and 31 gives 100 - 3 =
    // 97. At 128, envelope 64 adds 128 and clamps to 255.
    auto [panning, envelope, expected] = GetParam();
    channel.panning = panning;
    channel.panEnvOutput = envelope;
    Update(PanningChanged);
    EXPECT_EQ(voice.finalPanning, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PanningLawTest,
    ::testing::Values(std::make_tuple(128, 64, 255), std::make_tuple(128, 0, 0),
                      std::make_tuple(0, 64, 0), std::make_tuple(255, 0, 255),
                      std::make_tuple(100, 33, 103), std::make_tuple(100, 31, 97),
                      // Volume-column slides may leave the channel's panning out of range.
                      std::make_tuple(-40, 32, 0), std::make_tuple(300, 0, 255)));

// Table flags, period, expected frequency in Hz.
class FrequencyTest : public VoiceUpdateTest,
                      public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

// The step is a 32.32 fixed-point ratio. For example, 8363 Hz over 44100 gives whole 0 and
// fraction 8363 x 2^32 / 44100.
TEST_P(FrequencyTest, StepIsTheFrequencyOverTheOutputRateIn32Dot32) {
    auto [flags, period, hz] = GetParam();
    song.flags = static_cast<std::uint16_t>(flags);
    channel.period = period;
    Update(FrequencyChanged);
    // An offset of 0 must give the same Hz that the voice step was built from.
    EXPECT_EQ(PeriodFrequency(song, period, 0), hz);
    EXPECT_EQ(voice.stepWhole, hz / 44100);
    EXPECT_EQ(voice.stepFraction,
              static_cast<std::uint32_t>((std::uint64_t(hz % 44100) << 32) / 44100));
}

INSTANTIATE_TEST_SUITE_P(
    Tables, FrequencyTest,
    ::testing::Values(std::make_tuple(LinearFrequencies, 4608, 8363),
                      std::make_tuple(0, 1712, 8362),
                      std::make_tuple(LinearFrequencies, 3840, 16726),
                      std::make_tuple(0, 856, 16725),
                      // Below 100 Hz, including negative Amiga results, plays at 100 Hz.
                      std::make_tuple(LinearFrequencies, 20000, 100), std::make_tuple(0, -5, 100),
                      // Extreme periods stay within the frequency range.
                      std::make_tuple(LinearFrequencies, -PeriodLimit, MaxFrequency),
                      std::make_tuple(0, 1, 14317056)));

TEST_F(VoiceUpdateTest, PeriodOffsetRaisesLinearPitchAndLowersAmigaPitch) {
    // In the linear table, adding 768 to the period doubles the frequency, 8363 to 16726. In the
    // Amiga table, doubling the period to 3424 halves it, 8362 to 4181.
    EXPECT_EQ(PeriodFrequency(song, 4608, 768), 16726);
    song.flags = 0;
    EXPECT_EQ(PeriodFrequency(song, 1712, 1712), 4181);
}

TEST_F(VoiceUpdateTest, PeriodPlusOffsetOfZeroKeepsTheStep) {
    // Period 100 plus offset -100 is 0, and the earlier step of 3 and 7 must survive untouched.
    voice.stepWhole = 3;
    voice.stepFraction = 7;
    channel.period = 100;
    channel.periodOffset = -100;
    Update(FrequencyChanged);
    EXPECT_EQ(voice.stepWhole, 3);
    EXPECT_EQ(voice.stepFraction, 7u);
}

TEST_F(VoiceUpdateTest, StartTakesThePendingOffsetAndKeepsTheRamp) {
    // Start takes the pending offset as its position, clears the fraction and the offset, and
    // plays forward. The volume ramp state is left alone.
    voice.startOffset = 600;
    voice.positionFraction = 123;
    voice.direction = 2;
    voice.currentLeftVolume = 90;
    voice.rampFramesLeft = 17;
    Update(StartSample);
    EXPECT_EQ(voice.sample, &sample);
    EXPECT_EQ(voice.positionWhole, 600);
    EXPECT_EQ(voice.positionFraction, 0u);
    EXPECT_EQ(voice.startOffset, 0);
    EXPECT_EQ(voice.direction, 1);
    EXPECT_EQ(voice.currentLeftVolume, 90);
    EXPECT_EQ(voice.rampFramesLeft, 17);
}

TEST_F(VoiceUpdateTest, StartOffsetAtOrBeyondTheLoopEndStartsAtFrameZero) {
    // Both 1000, which equals loopStart 0 plus loopLength 1000, and 5000 fall back to frame 0.
    for (int offset : {1000, 5000}) {
        voice.startOffset = offset;
        Update(StartSample);
        EXPECT_EQ(voice.positionWhole, 0) << offset;
    }
}

TEST_F(VoiceUpdateTest, StopSilencesTheVoice) {
    // Stop clears the sample, the position and any pending offset.
    voice.sample = &sample;
    voice.positionWhole = 500;
    voice.startOffset = 300;
    Update(StopVoice);
    EXPECT_EQ(voice.sample, nullptr);
    EXPECT_EQ(voice.positionWhole, 0);
    EXPECT_EQ(voice.startOffset, 0);
}

} // namespace
