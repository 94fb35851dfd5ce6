/*
 * Checks one effect or column command at a time on the tick engine. Each test builds a Song
 * through EngineTest, writes cells into pattern 0, and resets play state with StartNoteWith, which
 * puts C-4 on instrument 1 in row 0 of channel 0. It then steps ticks and reads channel 0 and
 * voice 0. With the default speed a row is six ticks, so Tick(6) plays one whole row and the next
 * Tick() is tick 0 of the following row, where that row's cells are read. Parameterized suites
 * pass a setup, a cell value and the expected state as tuples.
 */
#include "engine_fixture.h"

#include "effects.h"
#include "periods.h"

#include <algorithm>
#include <tuple>
#include <vector>

using namespace kavrin;

namespace {

// Notes are counted from 1; the engine keeps them as keyIndex NoteC4 - 1.
constexpr std::uint8_t NoteC4 = 49; // sounds as realNote 48: linear period 4608, Amiga 1712
// One octave above NoteC4: linear period 3840, that is 12 semitones of 64 units below 4608.
constexpr std::uint8_t NoteC5 = 61;

class EffectTest : public EngineTest {
  protected:
    // Row 0 of channel 0 starts C-4 on instrument 1 with the given effect.
    void StartNoteWith(std::uint8_t effect, std::uint8_t parameter, std::uint8_t volumeColumn = 0) {
        // Field order of a NoteCell: note, instrument, volume column, effect, parameter.
        Cell(0, 0) = {NoteC4, 1, volumeColumn, effect, parameter};
        Start();
    }

    // References bound at construction to the engine's channel 0 and mixer voice 0, which every
    // test reads after ticking.
    MusicChannel& channel = channels[0];
    MixerVoice& voice = voices[0];
};

// Song flags, parameter, periodOffset on ticks 0..5.
using ArpeggioCase = std::tuple<std::uint16_t, std::uint8_t, std::vector<int>>;
class ArpeggioTest : public EffectTest, public ::testing::WithParamInterface<ArpeggioCase> {};

TEST_P(ArpeggioTest, CyclesThroughNoteAndBothNibbles) {
    auto [flags, parameter, offsets] = GetParam();
    MakeSong();
    song->flags = flags;
    StartNoteWith(EffectArpeggio, parameter);
    // Tick 0 plays the note itself, tick 1 adds the high nibble and tick 2 the low nibble, then
    // the cycle repeats. With linear periods 0x37 gives 3 x 64 = 192 and 7 x 64 = 448.
    EXPECT_EQ(TickAndRead(6, [&] { return channel.periodOffset; }), offsets);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, ArpeggioTest,
    ::testing::Values(ArpeggioCase{LinearFrequencies, 0x37, {0, 192, 448, 0, 192, 448}},
                      // An octave up halves the Amiga period: 856 - 1712.
                      ArpeggioCase{0, 0xC0, {0, -856, 0, 0, -856, 0}},
                      ArpeggioCase{LinearFrequencies, 0x00, {0, 0, 0, 0, 0, 0}}));

// Each tick after tick 0 subtracts 4 x 0xFF = 1020, so 4608 falls to 528 and then stops at the
// floor of 56 instead of going below it. The seventh value is tick 0 of row 1, whose zero
// parameter changes nothing.
TEST_F(EffectTest, PortamentoUpStopsAt56AndKeepsItsSpeed) {
    MakeSong();
    Cell(1, 0) = {0, 0, 0, EffectPortamentoUp, 0};
    StartNoteWith(EffectPortamentoUp, 0xFF);
    EXPECT_EQ(TickAndRead(7, [&] { return channel.period; }),
              (std::vector<int>{4608, 3588, 2568, 1548, 528, 56, 56}));
}

TEST_F(EffectTest, PortamentoDownHasNoLimitButStaysBounded) {
    MakeSong();
    StartNoteWith(EffectPortamentoDown, 0x10);
    // 0x10 adds 4 x 16 = 64 per tick, with no change on tick 0.
    EXPECT_EQ(TickAndRead(3, [&] { return channel.period; }), (std::vector<int>{4608, 4672, 4736}));
    // Ten units below the limit, the next slide of 64 would pass it, so the period is clamped to
    // PeriodLimit. The voice step is then 100/44100 of a frame per output frame: 0 whole and a
    // 32-bit fraction.
    channel.period = PeriodLimit - 10;
    Tick();
    EXPECT_EQ(channel.period, PeriodLimit);
    EXPECT_EQ(voice.stepWhole, 0);
    EXPECT_EQ(voice.stepFraction, static_cast<std::uint32_t>((std::uint64_t{100} << 32) / 44100));
}

TEST_F(EffectTest, ExtraFinePortamentoMovesOnceWithItsMemories) {
    MakeSong();
    Cell(1, 0) = {0, 0, 0, EffectExtraFinePortamento, 0x10};
    Cell(2, 0) = {0, 0, 0, EffectExtraFinePortamento, 0x22};
    Cell(3, 0) = {0, 0, 0, EffectExtraFinePortamento, 0x20};
    Cell(4, 0) = {0, 0, 0, EffectExtraFinePortamento, 0x35};
    StartNoteWith(EffectExtraFinePortamento, 0x13);
    std::vector<int> periods;
    // Each pass plays one full row. The high nibble picks the direction (1 up, 2 down), a zero low
    // nibble reuses the amount, and any other high nibble does nothing. The trace is 4608-3, -3,
    // +2, +2, then 0x35 leaves 4606.
    for (int row = 0; row < 5; ++row) {
        Tick(6);
        periods.push_back(channel.period);
    }
    EXPECT_EQ(periods, (std::vector<int>{4605, 4602, 4604, 4606, 4606}));
    // One unit above the negative limit, an upward step of 15 on row 5 is clamped to -PeriodLimit.
    channel.period = -PeriodLimit + 1;
    Cell(5, 0) = {0, 0, 0, EffectExtraFinePortamento, 0x1F};
    Tick();
    EXPECT_EQ(channel.period, -PeriodLimit);
}

TEST_F(EffectTest, TonePortamentoGlidesToTheNewNoteWithoutRestartingIt) {
    MakeSong();
    Cell(1, 0) = {NoteC5, 0, 0, EffectTonePortamento, 0x50}; // 320 units per tick
    Cell(2, 0) = {0, 0, 0, EffectTonePortamento, 0};
    StartNoteWith(0, 0);
    // After row 0, the voice position is moved so the check can show whether the row 1 note
    // restarts the sample.
    Tick(6);
    voice.positionWhole = 300;
    Tick();
    // The new note sets only the target. Key, current period and sample position stay as they
    // were.
    EXPECT_EQ(channel.keyIndex, NoteC4 - 1);
    EXPECT_EQ(channel.period, 4608);
    EXPECT_EQ(channel.notePeriod, 3840);
    EXPECT_EQ(channel.portaTarget, 3840);
    EXPECT_EQ(voice.positionWhole, 300);
    // 320 per tick from 4608 gives 4288 and 3968, then stops at 3840 instead of overshooting. Row
    // 2's zero parameter keeps the glide at the target.
    EXPECT_EQ(TickAndRead(11, [&] { return channel.period; }),
              (std::vector<int>{4288, 3968, 3840, 3840, 3840, 3840, 3840, 3840, 3840, 3840, 3840}));
}

TEST_F(EffectTest, InstrumentInATonePortamentoCellResetsFromThePlayingSample) {
    testsupport::SampleSetup sample = LoopedSample();
    sample.volume = 40;
    // Instrument 2 exists but has no sample added; only instrument 1 gets one.
    MakeSong({.channelCount = 4, .patternCount = 1, .rows = 64, .instrumentCount = 2}, sample);
    Cell(1, 0) = {NoteC5, 2, 0, EffectTonePortamento, 0x10};
    StartNoteWith(EffectSetVolume, 10);
    Tick(6);
    Tick();
    // The instrument number in the tone-portamento cell does not switch the instrument; index 0 is
    // instrument 1. It only resets volume to the playing sample's 40, undoing the 10 set in row 0,
    // and restarts the envelope output at 64.
    EXPECT_EQ(channel.instrumentIndex, 0);
    EXPECT_EQ(channel.keyIndex, NoteC4 - 1);
    EXPECT_EQ(channel.volume, 40);
    EXPECT_EQ(channel.volEnvOutput, 64);
}

TEST_F(EffectTest, VolumeColumnPortamentoJumpsToTheNoteWithoutRestart) {
    MakeSong();
    // Volume column 0xF0 is a tone portamento with a zero nibble; here it brings the period to the
    // note on tick 0.
    Cell(1, 0) = {NoteC5, 0, 0xF0, 0, 0};
    StartNoteWith(0, 0);
    channel.portaSpeed = 5;
    Tick(6);
    voice.positionWhole = 300;
    Tick();
    EXPECT_EQ(channel.period, 3840);
    // The speed set before the row is left as it was, and the sample is not restarted.
    EXPECT_EQ(channel.portaSpeed, 5);
    EXPECT_EQ(voice.positionWhole, 300);
}

TEST_F(EffectTest, VibratoDepth15PeaksAt116) {
    MakeSong();
    StartNoteWith(EffectVibrato, 0x4F);
    // Speed 4, depth 15. The offset stays 0 on ticks 0 and 1, then follows the negative swing
    // toward -116.
    EXPECT_EQ(TickAndRead(6, [&] { return channel.periodOffset; }),
              (std::vector<int>{0, 0, -44, -84, -108, -116}));
}

TEST_F(EffectTest, TremoloKeepsItsLastChangeOnlyWhenTheEffectEnds) {
    // The first pass follows the tremolo with another effect, the second with tremolo again using
    // its memory.
    for (std::uint8_t nextEffect : {EffectArpeggio, EffectTremolo}) {
        testsupport::SampleSetup sample = LoopedSample();
        sample.volume = 32;
        MakeSong({}, sample);
        Cell(1, 0) = {0, 0, 0, nextEffect, 0};
        StartNoteWith(EffectTremolo, 0x48);
        Tick(6);
        // After one row the offset is 31 above the sample volume of 32. Only a different effect on
        // the next row adds it into the volume, giving 63; continuing tremolo returns to 32.
        EXPECT_EQ(channel.volumeOffset, 31);
        Tick();
        EXPECT_EQ(channel.volume, nextEffect == EffectTremolo ? 32 : 63) << int{nextEffect};
    }
}

TEST_F(EffectTest, TremorCounterRunsOnAcrossRows) {
    MakeSong();
    // Speed 3 puts a row boundary after tick 2, so the second row's zero-parameter tremor
    // continues the same count.
    song->defaultSpeed = 3;
    Cell(1, 0) = {0, 0, 0, EffectTremor, 0};
    StartNoteWith(EffectTremor, 0x12);
    // 0x12 keeps the sound on for 1 + 1 ticks and off for 2 + 1 ticks, as the trace 0, 0, -64,
    // -64, -64, 0 shows.
    EXPECT_EQ(TickAndRead(6, [&] { return channel.volumeOffset; }),
              (std::vector<int>{0, 0, -64, -64, -64, 0}));
}

// Retrig volume action, volume after the retrig of tick 3 from 40, whether the volume is flagged.
class MultiRetrigTest : public EffectTest,
                        public ::testing::WithParamInterface<std::tuple<int, int, bool>> {};

TEST_P(MultiRetrigTest, RestartsTheSampleEveryIntervalAndAppliesTheAction) {
    auto [action, volume, flagged] = GetParam();
    testsupport::SampleSetup sample = LoopedSample();
    sample.volume = 40;
    MakeSong({}, sample);
    // The action goes in the high nibble and an interval of 3 ticks in the low nibble, so the
    // first retrig falls on tick 3.
    StartNoteWith(EffectMultiRetrig, static_cast<std::uint8_t>(action << 4 | 3));
    Tick(3);
    voice.positionWhole = 500;
    EXPECT_EQ(channel.volume, 40);
    Tick();
    EXPECT_EQ(channel.volume, volume);
    EXPECT_EQ(voice.positionWhole, 0);
    // Only action 0 leaves VolumeChanged clear; action 8 flags the volume without changing it.
    EXPECT_EQ((channel.updateFlags & VolumeChanged) != 0, flagged);
}

// From 40: action 1 gives -1, 5 gives -16, 6 gives x2/3 (26), 7 gives x1/2, 13 gives +16, 14 gives
// x3/2, and 15 gives x2 clamped to 64.
INSTANTIATE_TEST_SUITE_P(
    Actions, MultiRetrigTest,
    ::testing::Values(std::make_tuple(0, 40, false), std::make_tuple(1, 39, true),
                      std::make_tuple(5, 24, true), std::make_tuple(6, 26, true),
                      std::make_tuple(7, 20, true), std::make_tuple(8, 40, true),
                      std::make_tuple(13, 56, true), std::make_tuple(14, 60, true),
                      std::make_tuple(15, 64, true)));

TEST_F(EffectTest, MultiRetrigWithIntervalZeroNeverRestarts) {
    MakeSong();
    // Interval 0 with action 5 neither restarts the sample nor applies the -16.
    StartNoteWith(EffectMultiRetrig, 0x50);
    Tick();
    voice.positionWhole = 500;
    Tick(5);
    EXPECT_EQ(voice.positionWhole, 500);
    EXPECT_EQ(channel.volume, 64);
}

// Sample volume and panning, volume column, volume and panning after the 6-tick row.
using VolumeColumnCase = std::tuple<int, int, std::uint8_t, int, int>;
class VolumeColumnTest : public EffectTest,
                         public ::testing::WithParamInterface<VolumeColumnCase> {};

TEST_P(VolumeColumnTest, ActsOnTickZeroAndSlidesOnLaterTicks) {
    auto [volume, panning, column, expectedVolume, expectedPanning] = GetParam();
    testsupport::SampleSetup sample = LoopedSample();
    sample.volume = static_cast<std::uint8_t>(volume);
    sample.panning = panning;
    MakeSong({}, sample);
    StartNoteWith(0, 0, column);
    Tick(6);
    EXPECT_EQ(channel.volume, expectedVolume);
    EXPECT_EQ(channel.panning, expectedPanning);
    // The channel keeps the unclamped panning, but the voice's panning is held to 0..255.
    EXPECT_EQ(voice.finalPanning, std::clamp(expectedPanning, 0, 255));
}

// 0x6F from 10 stops at 0 and 0x7F from 60 stops at 64. 0x30 and 0x50 set 0x20 and 0x40, the
// latter read as 64. 0xC8 sets panning 8 x 16, and 0xD3 and 0xE5 slide panning by 6 x 3 and 6 x 5.
INSTANTIATE_TEST_SUITE_P(
    Columns, VolumeColumnTest,
    ::testing::Values(
        VolumeColumnCase{64, 128, 0x62, 52, 128}, // 6 x 2 over the row
        VolumeColumnCase{40, 128, 0x72, 52, 128}, VolumeColumnCase{10, 128, 0x6F, 0, 128},
        VolumeColumnCase{60, 128, 0x7F, 64, 128},
        VolumeColumnCase{64, 128, 0x82, 62, 128}, // fine slides: tick 0 only
        VolumeColumnCase{40, 128, 0x92, 42, 128}, VolumeColumnCase{64, 128, 0x30, 32, 128},
        VolumeColumnCase{64, 128, 0x50, 64, 128},
        VolumeColumnCase{64, 128, 0x05, 64, 128}, // no action
        VolumeColumnCase{64, 0, 0xC8, 64, 128},
        // Panning slides are not clamped; the voice's panning is.
        VolumeColumnCase{64, 2, 0xD3, 64, -16}, VolumeColumnCase{64, 250, 0xE5, 64, 280}));

TEST_F(EffectTest, VolumeColumnVibratoStartsAfterTickZero) {
    MakeSong();
    // 0xBF gives depth 15 with no speed of its own, so the speed comes from the channel.
    StartNoteWith(0, 0, 0xBF);
    channel.vibSpeed = 8; // left by an earlier row
    EXPECT_EQ(TickAndRead(3, [&] { return channel.periodOffset; }), (std::vector<int>{0, 0, -84}));
}

// The envelope runs from 64 at tick 0 down to 0 at tick 10; a jump to tick 5 lands halfway, at 32.
// With the envelope off, neither value moves.
TEST_F(EffectTest, EnvelopePositionMovesOnlyAnEnvelopeThatIsOn) {
    for (int type : {int{EnvelopeOn}, 0}) {
        MakeSong();
        Instrument& instrument = FirstInstrument();
        instrument.volumeEnvelope[0] = {0, 64};
        instrument.volumeEnvelope[1] = {10, 0};
        instrument.volumePointCount = 2;
        instrument.volumeType = static_cast<std::uint8_t>(type);
        StartNoteWith(EffectEnvelopePosition, 5);
        Tick();
        EXPECT_EQ(channel.volEnvOutput, type ? 32 : 64);
        EXPECT_EQ(channel.volEnvTick, type ? 5 : 0);
    }
}

TEST_F(EffectTest, KeyOffWithoutVolumeEnvelopeSilencesUntilTheNextInstrument) {
    // The same key-off is tried both as a note value and as an effect.
    for (NoteCell keyOff : {NoteCell{KeyOff, 0, 0, 0, 0}, NoteCell{0, 0, 0, EffectKeyOff, 0}}) {
        MakeSong();
        Cell(1, 0) = keyOff;
        Cell(2, 0) = {NoteC5, 0, 0, 0, 0};
        Cell(3, 0) = {NoteC5, 1, 0, 0, 0};
        StartNoteWith(0, 0);
        std::vector<int> volumes;
        for (int row = 0; row < 4; ++row) {
            Tick();
            volumes.push_back(voice.finalVolume);
            Tick(5);
        }
        // Row 2 has a note but no instrument and stays silent; only the instrument in row 3 brings
        // finalVolume back to its full 127.
        EXPECT_EQ(volumes, (std::vector<int>{127, 0, 0, 127}));
    }
}

// The envelope is held at its sustain point until key-off. After that it moves on and the fadeout
// is subtracted from 65536 on every tick.
TEST_F(EffectTest, KeyOffLetsASustainedEnvelopeGoOnAndFadesOut) {
    MakeSong();
    Instrument& instrument = FirstInstrument();
    instrument.volumeEnvelope[0] = {0, 64};
    instrument.volumeEnvelope[1] = {100, 64};
    instrument.volumePointCount = 2;
    instrument.volumeSustainPoint = 0;
    instrument.volumeType = EnvelopeOn | EnvelopeSustain;
    instrument.fadeout = 16384;
    Cell(1, 0) = {KeyOff, 0, 0, 0, 0};
    StartNoteWith(0, 0);
    Tick(6);
    EXPECT_EQ(channel.volEnvTick, 0);
    EXPECT_EQ(channel.fadeoutVolume, 65536);
    // 16384 per tick empties the fadeout in four ticks; meanwhile the envelope tick advances to 6.
    EXPECT_EQ(TickAndRead(6, [&] { return channel.fadeoutVolume; }),
              (std::vector<int>{49152, 32768, 16384, 0, 0, 0}));
    EXPECT_EQ(channel.volEnvTick, 6);
    EXPECT_EQ(voice.finalVolume, 0);
}

// Effect 9 parameter, whether the cell has a note, voice position after tick 0 (-1: stopped).
class SampleOffsetTest : public EffectTest,
                         public ::testing::WithParamInterface<std::tuple<int, bool, int>> {};

// The offset is parameter x 256 frames into the 1024-frame sample, so 3 starts at 768 while 4 or
// more reach the end and stop the voice.
TEST_P(SampleOffsetTest, StartsInsideTheSampleOrSilencesTheVoice) {
    auto [parameter, withNote, position] = GetParam();
    testsupport::SampleSetup sample;
    sample.frames.assign(SampleFrames, 1000); // no loop: the loop end is the sample end
    MakeSong({}, sample);
    Cell(1, 0) = {static_cast<std::uint8_t>(withNote ? NoteC4 : 0), 0, 0, EffectSampleOffset,
                  static_cast<std::uint8_t>(parameter)};
    StartNoteWith(0, 0);
    Tick(6);
    // The voice position is moved after row 0 so that a row without a note can be shown to leave
    // the playing voice alone.
    voice.positionWhole = 100;
    Tick();
    if (position < 0) {
        EXPECT_EQ(voice.sample, nullptr);
    } else {
        EXPECT_EQ(voice.sample, &FirstSample());
        EXPECT_EQ(voice.positionWhole, position);
    }
}

INSTANTIATE_TEST_SUITE_P(Offsets, SampleOffsetTest,
                         ::testing::Values(std::make_tuple(3, true, 768),
                                           std::make_tuple(4, true, -1), // exactly the loop end
                                           std::make_tuple(5, true, -1),
                                           std::make_tuple(4, false, -1),
                                           // Without a note only the next start moves.
                                           std::make_tuple(2, false, 100)));

TEST_F(EffectTest, SampleOffsetWithoutNoteMovesTheNextStartAndIsRemembered) {
    MakeSong();
    Cell(1, 0) = {0, 0, 0, EffectSampleOffset, 2};
    Cell(2, 0) = {NoteC4, 0, 0, 0, 0};
    Cell(3, 0) = {NoteC4, 0, 0, EffectSampleOffset, 0};
    StartNoteWith(0, 0);
    Tick(6);
    Tick(6);
    // After row 1 the 2 x 256 offset is only stored for the next start.
    EXPECT_EQ(voice.startOffset, 512);
    Tick();
    EXPECT_EQ(voice.positionWhole, 512);
    Tick(5);
    // Row 3's zero parameter reuses 512.
    Tick();
    EXPECT_EQ(voice.positionWhole, 512);
}

TEST_F(EffectTest, GlobalVolumeSlideInTwoChannelsSlidesTwicePerTick) {
    MakeSong();
    Cell(0, 1) = {0, 0, 0, EffectGlobalVolumeSlide, 0x04};
    StartNoteWith(EffectGlobalVolumeSlide, 0x04);
    Tick(6);
    // Both channels slide on ticks 1..5 only: 64 - 2 channels x 4 x 5 ticks = 24.
    EXPECT_EQ(song->globalVolume, 64 - 2 * 4 * 5);
    EXPECT_EQ(song->globalVolumeSlide, 0x04);
}

// Effect, parameter, the value it sets (global volume, volume, speed or panning).
using SetterCase = std::tuple<std::uint8_t, std::uint8_t, int>;
class SetterTest : public EffectTest, public ::testing::WithParamInterface<SetterCase> {};

TEST_P(SetterTest, SetsItsValueWithinRange) {
    auto [effect, parameter, expected] = GetParam();
    MakeSong();
    StartNoteWith(effect, parameter);
    // The global volume is overwritten after Start, so the set effect on tick 0 must replace it.
    song->globalVolume = 10;
    Tick();
    switch (effect) {
    case EffectSetGlobalVolume:
        EXPECT_EQ(song->globalVolume, expected);
        EXPECT_NE(channel.updateFlags & VolumeChanged, 0);
        break;
    case EffectSetVolume:
        EXPECT_EQ(channel.volume, expected);
        break;
    case EffectSetSpeed:
        EXPECT_EQ(song->speed, expected);
        break;
    default:
        EXPECT_EQ(channel.panning, expected);
        break;
    }
}

// 0x80 and 0x50 are clamped to 64; 0x1F is the largest value still taken as a speed.
INSTANTIATE_TEST_SUITE_P(Values, SetterTest,
                         ::testing::Values(SetterCase{EffectSetGlobalVolume, 0x80, 64},
                                           SetterCase{EffectSetGlobalVolume, 0x20, 32},
                                           SetterCase{EffectSetVolume, 0x50, 64},
                                           SetterCase{EffectSetVolume, 0x20, 32},
                                           SetterCase{EffectSetSpeed, 0x1F, 31},
                                           SetterCase{EffectSetPanning, 0x40, 0x40}));

TEST_F(EffectTest, SpeedAbove31SetsTheTempo) {
    MakeSong();
    StartNoteWith(EffectSetSpeed, 0x20);
    Tick();
    EXPECT_EQ(song->bpm, 32);
    // 44100 x 2.5 / 32 = 3445.3, truncated. The speed keeps its default of 6.
    EXPECT_EQ(song->samplesPerTick, 3445);
    EXPECT_EQ(song->speed, 6);
}

TEST_F(EffectTest, VolumeAndPanningSlidesUseTheirMemoriesAndLimits) {
    testsupport::SampleSetup sample = LoopedSample();
    sample.panning = 250;
    MakeSong({}, sample);
    Cell(0, 1) = {NoteC4, 1, 0, EffectPanningSlide, 0x02};
    Cell(0, 2) = {NoteC4, 1, 0, EffectPanningSlide, 0x40};
    Cell(1, 0) = {0, 0, 0, EffectVolumeSlide, 0};
    Cell(1, 1) = {0, 0, 0, EffectPanningSlide, 0};
    StartNoteWith(EffectVolumeSlide, 0x03);
    // Channel 0 slides down 3 on each of ticks 1..5 (15). Channel 1 slides panning left 2 x 5 =
    // 10, and channel 2's right slide of 4 is held at 255.
    Tick(6);
    EXPECT_EQ(channel.volume, 64 - 15);
    EXPECT_EQ(channels[1].panning, 250 - 10);
    EXPECT_EQ(channels[2].panning, 255);
    // In row 1 the zero parameters repeat the remembered slides, doubling both amounts.
    Tick(6);
    EXPECT_EQ(channel.volume, 64 - 30);
    EXPECT_EQ(channels[1].panning, 250 - 20);
}

TEST_F(EffectTest, UnlistedEffectsDoNothing) {
    MakeSong();
    StartNoteWith(14, 0x12);
    Tick();
    // The copy is taken after tick 0, so only ticks 1..5 are compared.
    MusicChannel before = channel;
    Tick(5);
    EXPECT_EQ(channel.volume, before.volume);
    EXPECT_EQ(channel.volumeOffset, 0);
    EXPECT_EQ(channel.period, before.period);
    EXPECT_EQ(channel.periodOffset, 0);
    EXPECT_EQ(channel.panning, before.panning);
}

} // namespace
