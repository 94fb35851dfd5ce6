/*
 * Tests how an instrument envelope is stepped tick by tick and how it is moved to a chosen tick.
 * VolumeEnvelopeOf builds an instrument whose volume envelope holds the given points, and Outputs
 * steps it and collects volEnvOutput. The channel keeps its envelope state between calls, so a
 * second Outputs call on the same channel carries on where the first one stopped.
 */
#include "envelope.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <tuple>
#include <vector>

using namespace kavrin;

namespace {

const Song SeedSong{};

// Points are copied in order from index 0, so callers pass no more points than volumeEnvelope
// holds; the point count is the list's size.
Instrument VolumeEnvelopeOf(std::initializer_list<EnvelopePoint> points,
                            std::uint8_t type = EnvelopeOn) {
    Instrument instrument{};
    int i = 0;
    for (EnvelopePoint point : points)
        instrument.volumeEnvelope[i++] = point;
    instrument.volumePointCount = static_cast<std::uint8_t>(points.size());
    instrument.volumeType = type;
    return instrument;
}

// Steps the volume envelope count times from the start of a note and returns its outputs.
std::vector<int> Outputs(const Instrument& instrument, MusicChannel& channel, int count) {
    std::vector<int> outputs;
    for (int i = 0; i < count; ++i) {
        // Cleared before each step so the check below sees only the flag this step raised.
        channel.updateFlags = 0;
        StepEnvelope(channel, VolumeEnvelope(SeedSong, instrument), VolumeEnvelopeState(channel),
                     VolumeChanged);
        EXPECT_EQ(channel.updateFlags, VolumeChanged);
        outputs.push_back(channel.volEnvOutput);
    }
    return outputs;
}

TEST(StepEnvelopeTest, InterpolatesBetweenPointsAndStopsAtTheLast) {
    // Worked: from (0,0) to (4,64) the output rises 16 a tick, giving 0,16,32,48,64; toward (8,32)
    // it falls 8 a tick to 32. The tenth step holds 32 at the last point and marks the envelope
    // done.
    Instrument instrument = VolumeEnvelopeOf({{0, 0}, {4, 64}, {8, 32}});
    MusicChannel channel{};
    EXPECT_EQ(Outputs(instrument, channel, 10),
              (std::vector<int>{0, 16, 32, 48, 64, 56, 48, 40, 32, 32}));
    EXPECT_EQ(channel.volEnvDone, 1);
}

TEST(StepEnvelopeTest, HoldsAtTheSustainPointUntilKeyOff) {
    Instrument instrument =
        VolumeEnvelopeOf({{0, 0}, {4, 64}, {8, 32}}, EnvelopeOn | EnvelopeSustain);
    instrument.volumeSustainPoint = 1;
    MusicChannel channel{};
    EXPECT_EQ(Outputs(instrument, channel, 8), (std::vector<int>{0, 16, 32, 48, 64, 64, 64, 64}));
    // While the sustain point is held, the tick stays at that point's position 4. After keyOff,
    // stepping resumes from 64 down the next segment.
    EXPECT_EQ(channel.volEnvTick, 4);
    channel.keyOff = 1;
    EXPECT_EQ(Outputs(instrument, channel, 5), (std::vector<int>{64, 56, 48, 40, 32}));
}

TEST(StepEnvelopeTest, LoopEndJumpsToTheLoopStartAndInterpolatesOnTheSameTick) {
    Instrument instrument = VolumeEnvelopeOf({{0, 0}, {2, 64}, {4, 0}}, EnvelopeOn | EnvelopeLoop);
    instrument.volumeLoopStart = 0;
    instrument.volumeLoopEnd = 2;
    MusicChannel channel{};
    // Reaching point 2 at tick 4 jumps back to point 0 within the same step, so 0 appears once per
    // 4-step period instead of twice.
    EXPECT_EQ(Outputs(instrument, channel, 9), (std::vector<int>{0, 32, 64, 32, 0, 32, 64, 32, 0}));
    EXPECT_EQ(channel.volEnvDone, 0);
}

TEST(StepEnvelopeTest, ZeroLengthSegmentDropsAtOnceInsteadOfFreezing) {
    // Points 1 and 2 share position 2, so the output drops from 64 to 0 in the single step to tick
    // 3.
    Instrument instrument = VolumeEnvelopeOf({{0, 64}, {2, 64}, {2, 0}, {6, 0}});
    MusicChannel channel{};
    EXPECT_EQ(Outputs(instrument, channel, 7), (std::vector<int>{64, 64, 64, 0, 0, 0, 0}));
    EXPECT_EQ(channel.volEnvDone, 1);
}

TEST(StepEnvelopeTest, PositionsThatGoBackwardsStillReachTheLastPoint) {
    // Positions fall after 10, so only the 0..64 range and the final point's value 40 are checked,
    // not the exact path.
    Instrument instrument = VolumeEnvelopeOf({{0, 0}, {10, 64}, {5, 20}, {3, 40}});
    MusicChannel channel{};
    std::vector<int> outputs = Outputs(instrument, channel, 14);
    for (int output : outputs)
        EXPECT_TRUE(output >= 0 && output <= 64) << output;
    EXPECT_EQ(outputs.back(), 40);
    EXPECT_EQ(channel.volEnvDone, 1);
}

// Every count and index is out of range and every value is far above 64. The outputs all come out
// at 64, and the point index ends at the last of the 12.
TEST(StepEnvelopeTest, DamagedCountsIndexesAndValuesStayInsideThe12Points) {
    Instrument instrument{};
    for (int i = 0; i < MaxEnvelopePoints; ++i)
        instrument.volumeEnvelope[i] = {static_cast<std::uint16_t>(2 * i), 60000};
    instrument.volumePointCount = 200;
    instrument.volumeSustainPoint = 50;
    instrument.volumeLoopStart = 40;
    instrument.volumeLoopEnd = 11;
    instrument.volumeType = EnvelopeOn | EnvelopeSustain | EnvelopeLoop;
    MusicChannel channel{};
    for (int output : Outputs(instrument, channel, 30))
        EXPECT_EQ(output, 64);
    EXPECT_EQ(channel.volEnvDone, 1);
    EXPECT_EQ(channel.volEnvPoint, MaxEnvelopePoints - 1);
}

TEST(StepEnvelopeTest, PanningEnvelopeSetsItsOwnStateAndFlag) {
    Instrument instrument{};
    instrument.panningEnvelope[0] = {0, 32};
    instrument.panningEnvelope[1] = {2, 0};
    instrument.panningPointCount = 2;
    instrument.panningType = EnvelopeOn;
    MusicChannel channel{};
    // Preset so the check below shows that panning steps leave the volume state untouched.
    channel.volEnvOutput = 64;
    for (int i = 0; i < 3; ++i)
        StepEnvelope(channel, PanningEnvelope(SeedSong, instrument), PanningEnvelopeState(channel),
                     PanningChanged);
    EXPECT_EQ(channel.panEnvOutput, 0);
    EXPECT_EQ(channel.panEnvDone, 1);
    EXPECT_EQ(channel.volEnvOutput, 64);
    EXPECT_EQ(channel.updateFlags, PanningChanged);
}

// Target tick, expected point, output, done.
class SetEnvelopePositionTest : public ::testing::TestWithParam<std::tuple<int, int, int, int>> {};

TEST_P(SetEnvelopePositionTest, LandsInsideTheSegmentOfTheTarget) {
    auto [target, point, output, done] = GetParam();
    Instrument instrument = VolumeEnvelopeOf({{0, 0}, {10, 64}, {20, 0}});
    MusicChannel channel{};
    // Preset to done so that cases expecting done 0 show the seek clears it.
    channel.volEnvDone = 1;
    SetEnvelopePosition(VolumeEnvelope(SeedSong, instrument), VolumeEnvelopeState(channel), target);
    EXPECT_EQ(channel.volEnvPoint, point);
    EXPECT_EQ(channel.volEnvOutput, output);
    EXPECT_EQ(channel.volEnvDone, done);
    if (!done) {
        EXPECT_EQ(channel.volEnvTick, target);
    }
}

// Targets up to the last position 20 land on the end index of their segment, point 1 for 0..10 and
// point 2 after that. Any target past 20, such as 21 or 255, leaves the envelope done at point 2.
INSTANTIATE_TEST_SUITE_P(
    Targets, SetEnvelopePositionTest,
    ::testing::Values(std::make_tuple(0, 1, 0, 0), std::make_tuple(5, 1, 31, 0),
                      std::make_tuple(10, 1, 63, 0), std::make_tuple(15, 2, 32, 0),
                      std::make_tuple(20, 2, 0, 0), std::make_tuple(21, 2, 0, 1),
                      std::make_tuple(255, 2, 0, 1)));

TEST(SetEnvelopePositionTest, ContinuesFromTheTargetOnTheNextStep) {
    Instrument instrument = VolumeEnvelopeOf({{0, 0}, {4, 64}, {8, 32}});
    MusicChannel channel{};
    SetEnvelopePosition(VolumeEnvelope(SeedSong, instrument), VolumeEnvelopeState(channel), 2);
    // The tick is set to the target while the value already holds it: the next step repeats a
    // value.
    EXPECT_EQ(Outputs(instrument, channel, 4), (std::vector<int>{48, 64, 64, 56}));
}

// With no points, the seek changes neither the output nor the point.
TEST(SetEnvelopePositionTest, EnvelopeWithoutPointsIsLeftAlone) {
    Instrument instrument = VolumeEnvelopeOf({});
    MusicChannel channel{};
    channel.volEnvOutput = 64;
    SetEnvelopePosition(VolumeEnvelope(SeedSong, instrument), VolumeEnvelopeState(channel), 3);
    EXPECT_EQ(channel.volEnvOutput, 64);
    EXPECT_EQ(channel.volEnvPoint, 0);
}

} // namespace
