/*
 * Checks the player's per-tick modulators against hand-worked numbers: the vibrato sine table,
 * vibrato and tremolo offsets and phase wrapping, tremor gating, tone portamento, and instrument
 * auto-vibrato with its waveforms and sweep. Each test zeroes a MusicChannel (and an Instrument),
 * sets only the fields under test, calls one modulator, and reads back the offset, phase or period
 * it wrote along with updateFlags.
 */
#include "modulators.h"

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <vector>

using namespace kavrin;

namespace {

// A default-constructed Song, shared by every modulator call that takes one.
const Song SeedSong{};

TEST(VibratoSineTest, HoldsTheTruncatedHalfSineJustBelowPiOver64) {
    // The step 0.049087375 lies just below π/64, so at k = 16 the argument stays under π/2 and the
    // peak truncates to 255, not 256.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(VibratoSine[k], static_cast<int>(256 * std::fabs(std::sin(2 * k * 0.049087375))))
            << k;
    EXPECT_EQ(VibratoSine[16], 255);
}

// vibPosition, vibDepth, expected periodOffset: downwards in the first half, 116 at most.
class VibratoTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

// Worked case: position 16 reads entry 255, 255 × 15 = 3825, over 128 gives 29, and times 4 gives
// 116, negated in the first half; -16 and -24 give the sizes of 16 and 8 but positive, while 0 and
// -32 give nothing.
TEST_P(VibratoTest, OffsetIsAMultipleOfFourSignedByTheHalfOfTheCycle) {
    auto [position, depth, expected] = GetParam();
    MusicChannel channel{};
    channel.vibPosition = static_cast<std::int8_t>(position);
    channel.vibDepth = static_cast<std::uint8_t>(depth);
    ApplyVibrato(channel, SeedSong);
    EXPECT_EQ(channel.periodOffset, expected);
    EXPECT_EQ(channel.updateFlags, FrequencyChanged);
}

INSTANTIATE_TEST_SUITE_P(Phases, VibratoTest,
                         ::testing::Values(std::make_tuple(0, 15, 0), std::make_tuple(16, 15, -116),
                                           std::make_tuple(-16, 15, 116),
                                           std::make_tuple(-32, 15, 0), std::make_tuple(8, 8, -44),
                                           std::make_tuple(-24, 8, 44)));

// The phase steps by vibSpeed and wraps modulo 64 into -32..31: 30 + 5 = 35 becomes -29, then -29
// + 5 = -24 needs no wrap.
TEST(VibratoTest, PhaseWrapsIntoMinus32To31) {
    MusicChannel channel{};
    channel.vibPosition = 30;
    channel.vibSpeed = 5;
    AdvanceVibrato(channel);
    EXPECT_EQ(channel.vibPosition, -29);
    AdvanceVibrato(channel);
    EXPECT_EQ(channel.vibPosition, -24);
}

// volume, tremPosition, tremDepth, expected volumeOffset: volume + offset stays within 0..64.
class TremoloTest : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

// The magnitude here is the table entry times depth over 64, positive in the first half (255 × 15
// / 64 = 59, 97 × 8 / 64 = 12), then clamped so volume plus offset stays in 0..64: volume 32 gets
// only +32, volume 10 only -10.
TEST_P(TremoloTest, OffsetKeepsTheVolumeInRange) {
    auto [volume, position, depth, expected] = GetParam();
    MusicChannel channel{};
    channel.volume = volume;
    channel.tremPosition = static_cast<std::int8_t>(position);
    channel.tremDepth = static_cast<std::uint8_t>(depth);
    ApplyTremolo(channel, SeedSong);
    // The expected offsets belong to the phase before this step, so advancing leaves volumeOffset
    // as applied.
    AdvanceTremolo(channel);
    EXPECT_EQ(channel.volumeOffset, expected);
    EXPECT_EQ(channel.updateFlags, VolumeChanged);
}

INSTANTIATE_TEST_SUITE_P(
    Phases, TremoloTest,
    ::testing::Values(std::make_tuple(32, 16, 15, 32), std::make_tuple(0, 16, 15, 59),
                      std::make_tuple(64, 16, 15, 0), std::make_tuple(10, -16, 15, -10),
                      std::make_tuple(64, -16, 15, -59), std::make_tuple(40, 4, 8, 12)));

// 28 + 8 = 36 wraps to -28, as for vibrato.
TEST(TremoloTest, AdvancesItsPhaseAndWraps) {
    MusicChannel channel{};
    channel.tremPosition = 28;
    channel.tremSpeed = 8;
    ApplyTremolo(channel, SeedSong);
    AdvanceTremolo(channel);
    EXPECT_EQ(channel.tremPosition, -28);
}

TEST(TremorTest, IsAudibleForOnTicksThenSilentForOffTicks) {
    MusicChannel channel{};
    channel.volume = 40;
    channel.tremorOn = 2;
    channel.tremorOff = 3;
    std::vector<int> offsets;
    for (int tick = 0; tick < 10; ++tick) {
        // Cleared each tick so every entry holds only what that tick's call wrote.
        channel.volumeOffset = 0;
        ApplyTremor(channel, SeedSong);
        offsets.push_back(channel.volumeOffset);
    }
    // A 5-tick cycle (tremorOn + tremorOff): two audible ticks, then three at -volume.
    EXPECT_EQ(offsets, (std::vector<int>{0, 0, -40, -40, -40, 0, 0, -40, -40, -40}));
}

TEST(TonePortamentoTest, EndsExactlyOnTheTargetFromEitherSide) {
    for (int target : {1030, 970, 1000}) {
        MusicChannel channel{};
        channel.period = 1000;
        channel.portaTarget = target;
        channel.portaSpeed = 4; // 16 units per tick
        std::vector<int> periods;
        for (int tick = 0; tick < 3; ++tick) {
            TonePortamento(channel, SeedSong);
            periods.push_back(channel.period);
            EXPECT_EQ(channel.updateFlags, FrequencyChanged);
        }
        int direction = target > 1000 ? 1 : target < 1000 ? -1 : 0;
        // The second 16-unit step would overshoot to 1032 or 968 and is clamped to the target; an
        // equal target stays at 1000 yet still sets FrequencyChanged.
        std::vector<int> expected = {1000 + 16 * direction, target, target};
        if (direction == 0)
            expected = {1000, 1000, 1000};
        EXPECT_EQ(periods, expected) << target;
    }
}

// vibratoType, autoVibratoPosition, waveform value (seen at depth 64 without sweep).
class AutoVibratoWaveTest : public ::testing::TestWithParam<std::tuple<int, int, int>> {};

// At depth 64 without sweep the added value is the sample itself; starting at 1000 shows the call
// adds rather than overwrites.
TEST_P(AutoVibratoWaveTest, AddsTheWaveformTimesDepthOver64) {
    auto [type, position, expected] = GetParam();
    Instrument instrument{};
    instrument.vibratoType = static_cast<std::uint8_t>(type);
    instrument.vibratoDepth = 64;
    MusicChannel channel{};
    channel.autoVibratoPosition = position;
    channel.periodOffset = 1000;
    ApplyAutoVibrato(channel, instrument, SeedSong);
    EXPECT_EQ(channel.periodOffset, 1000 + expected);
}

// Phase runs 0..255 with the second half negative: ramp down falls to -64 at 127 and restarts at
// +64, ramp up reaches 64 at 128 and jumps to -64.
INSTANTIATE_TEST_SUITE_P(Waveforms, AutoVibratoWaveTest,
                         ::testing::Values(
                             // Sine peaks at 63, never 64; types above 3 play as sine.
                             std::make_tuple(0, 64, 63), std::make_tuple(0, 192, -63),
                             std::make_tuple(0, 0, 0), std::make_tuple(9, 64, 63),
                             // Square.
                             std::make_tuple(1, 127, 64), std::make_tuple(1, 128, -64),
                             // Ramp down.
                             std::make_tuple(2, 0, 0), std::make_tuple(2, 1, -1),
                             std::make_tuple(2, 127, -64), std::make_tuple(2, 128, 64),
                             std::make_tuple(2, 255, 0),
                             // Ramp up.
                             std::make_tuple(3, 0, 0), std::make_tuple(3, 1, 0),
                             std::make_tuple(3, 127, 63), std::make_tuple(3, 128, 64),
                             std::make_tuple(3, 129, -64), std::make_tuple(3, 255, -1)));

// The sweep scale grows by a quarter per call until full, so +64 at depth 10 gives 640 × 3 / 4 =
// 480, which is 7 after the shift.
TEST(AutoVibratoTest, DepthGrowsOverTheSweepAndTheOffsetIsFloored) {
    Instrument instrument{};
    instrument.vibratoType = 1; // square: +64 at phase 0
    instrument.vibratoDepth = 10;
    instrument.vibratoSweep = 4;
    MusicChannel channel{};
    std::vector<int> offsets;
    for (int tick = 0; tick < 6; ++tick) {
        channel.periodOffset = 0;
        ApplyAutoVibrato(channel, instrument, SeedSong);
        offsets.push_back(channel.periodOffset);
    }
    // 640 x sweep / 4, shifted right by 6.
    EXPECT_EQ(offsets, (std::vector<int>{0, 2, 5, 7, 10, 10}));

    instrument.vibratoType = 2; // ramp down: -1 at phase 1
    instrument.vibratoDepth = 1;
    instrument.vibratoSweep = 0;
    channel.autoVibratoPosition = 1;
    channel.periodOffset = 0;
    ApplyAutoVibrato(channel, instrument, SeedSong);
    EXPECT_EQ(channel.periodOffset, -1); // floor(-1 / 64), not truncation to 0
}

// The phase moves by vibratoRate and wraps modulo 256: 200 + 100 = 300 becomes 44.
TEST(AutoVibratoTest, PhaseAdvancesByTheRateAndWraps) {
    Instrument instrument{};
    instrument.vibratoRate = 100;
    MusicChannel channel{};
    channel.autoVibratoPosition = 200;
    ApplyAutoVibrato(channel, instrument, SeedSong);
    EXPECT_EQ(channel.autoVibratoPosition, 44);
    EXPECT_EQ(channel.updateFlags, FrequencyChanged); // also without depth
}

} // namespace
