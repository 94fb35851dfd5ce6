/*
 * Checks how the tick engine walks a song: rows lasting speed ticks, order and row jumps and their
 * wrap-around, restart positions, empty or missing patterns and the 32-channel cap. It also checks
 * how SetTempo turns bpm into frames per tick, and how ResolveInstrument falls back to
 * EmptyInstrument and EmptySample. Each test builds a Song through EngineTest, ticks it and reads
 * the song position, channels or voices. A seeded random test renders damaged songs and asserts
 * after each block that volumes, periods and tick length stay within range.
 */
#include "engine_fixture.h"

#include "effects.h"
#include "periods.h"
#include "song_memory.h"

#include <random>
#include <tuple>
#include <utility>
#include <vector>

using namespace kavrin;

namespace {

constexpr std::uint8_t NoteC4 = 49;

// Order position and row after each row of ticks.
using Position = std::pair<int, int>;

class SongFlowTest : public EngineTest {
  protected:
    // Three patterns of `rows` rows played in order 0, 1, 2.
    void MakeThreePatternSong(int rows = 4) {
        // Order 0 is left at pattern 0; only orders 1 and 2 are set.
        MakeSong({.channelCount = 4, .patternCount = 3, .rows = rows, .instrumentCount = 1});
        song->songLength = 3;
        song->orders[1] = 1;
        song->orders[2] = 2;
    }

    std::vector<Position> RowsPlayed(int rows) {
        std::vector<Position> positions;
        for (int i = 0; i < rows; ++i) {
            // One row is song->speed ticks, so the speed is read fresh for each row.
            Tick(song->speed);
            positions.push_back(NextRowStart());
        }
        return positions;
    }

    // Where the next row tick will play: the pending position, taken over at tick 0.
    Position NextRowStart() {
        // A negative nextOrder or nextRow means nothing is pending; then the current position is
        // where play goes on.
        return {song->nextOrder >= 0 ? song->nextOrder : song->orderPosition,
                song->nextRow >= 0 ? song->nextRow : song->row};
    }
};

TEST_F(SongFlowTest, RowsLastSpeedTicksAndTheSongLoopsAtTheRestartPosition) {
    MakeThreePatternSong(2);
    song->restartPosition = 1;
    Start();
    // With 2-row patterns, the song returns to order 1 after order 2, row 1. The tick counter is
    // back at 0 after whole rows.
    EXPECT_EQ(RowsPlayed(8), (std::vector<Position>{
                                 {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}, {1, 0}, {1, 1}, {2, 0}}));
    EXPECT_EQ(song->tick, 0);
}

// Cells of channels 0 and 1 in row 0, song length, position after the row.
using JumpCase = std::tuple<NoteCell, NoteCell, int, Position>;
class JumpTest : public SongFlowTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(JumpTest, PositionJumpAndPatternBreakMeetAsTheyShould) {
    auto [first, second, songLength, position] = GetParam();
    MakeThreePatternSong(64);
    song->songLength = static_cast<std::uint16_t>(songLength);
    Cell(0, 0) = first;
    Cell(0, 1) = second;
    Start();
    EXPECT_EQ(RowsPlayed(1).back(), position);
    // One more row makes the engine take over the pending position, so it must then be the current
    // one.
    Tick(6);
    EXPECT_EQ(song->orderPosition, position.first);
    EXPECT_EQ(song->row, position.second);
}

constexpr NoteCell Jump(std::uint8_t order) {
    return {0, 0, 0, EffectPositionJump, order};
}
constexpr NoteCell Break(std::uint8_t row) {
    return {0, 0, 0, EffectPatternBreak, row};
}

// The row parameter is read as two decimal digits, so 0x12 is row 12. A later jump in the same row
// resets a break's row to 0. A break at the last order wraps to order 0, and a jump to order 3 of
// a 3-order song starts over.
INSTANTIATE_TEST_SUITE_P(
    Cases, JumpTest,
    ::testing::Values(JumpCase{Jump(2), Break(0x05), 3, {2, 5}},    // D keeps B's order
                      JumpCase{Break(0x05), Jump(2), 3, {2, 0}},    // B resets D's row
                      JumpCase{Break(0x64), NoteCell{}, 3, {1, 0}}, // row 64 is above 63
                      JumpCase{Break(0x12), NoteCell{}, 3, {1, 12}},
                      JumpCase{Break(0x12), NoteCell{}, 1, {0, 12}}, // at the last order
                      JumpCase{Jump(3), NoteCell{}, 3, {0, 0}},      // beyond the song
                      JumpCase{Jump(1), NoteCell{}, 3, {1, 0}}));

TEST_F(SongFlowTest, BreakToARowThePatternDoesNotHaveStartsItFromTheTop) {
    MakeThreePatternSong(64);
    // Break parameter 0x20 names row 20, but pattern 1 has only 8 rows.
    song->patterns[1].rows = 8;
    Cell(0, 0) = Break(0x20);
    Start();
    Tick(6);
    Tick();
    EXPECT_EQ(song->orderPosition, 1);
    EXPECT_EQ(song->row, 0);
}

TEST_F(SongFlowTest, RestartPositionBeyondTheSongStartsOver) {
    MakeThreePatternSong(1);
    song->songLength = 2;
    // 9 is not below songLength 2, so the wrap goes to order 0.
    song->restartPosition = 9;
    Start();
    EXPECT_EQ(RowsPlayed(3), (std::vector<Position>{{1, 0}, {0, 0}, {1, 0}}));
}

TEST_F(SongFlowTest, EmptyAndMissingPatternsPlayAsOneSilentRow) {
    MakeThreePatternSong(1);
    song->patterns[1].rows = 0;
    song->orders[2] = 200; // no such pattern
    song->songLength = 4;
    Cell(0, 0, 1) = {NoteC4, 1, 0, 0, 0}; // beyond the rows of pattern 1: never played
    Start();
    // The zero-row pattern and pattern 200 each take one row; then order 3 plays and the song
    // wraps to order 0.
    EXPECT_EQ(RowsPlayed(4), (std::vector<Position>{{1, 0}, {2, 0}, {3, 0}, {0, 0}}));
    EXPECT_EQ(voices[0].sample, nullptr);
}

TEST_F(SongFlowTest, OrderPositionsNeverPassTheOrderTable) {
    MakeThreePatternSong(1);
    song->songLength = 300;
    Start();
    // A pending order of 255 with songLength 300 ends at order 0 after one row.
    song->nextOrder = 255;
    EXPECT_EQ(RowsPlayed(1).back(), Position(0, 0));
}

TEST_F(SongFlowTest, SpeedZeroPlaysANewRowOnEveryTick) {
    MakeThreePatternSong(64);
    Cell(0, 0) = {0, 0, 0, EffectSetSpeed, 0x00};
    Start();
    std::vector<int> rows;
    for (int tick = 0; tick < 4; ++tick) {
        Tick();
        rows.push_back(song->row);
        // Speed 0 makes every tick a tick 0, so each one reads a new row.
        EXPECT_EQ(song->tick, 0);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(SongFlowTest, SongWithoutChannelsOrPatternsTicksQuietly) {
    MakeSong({.channelCount = 0, .patternCount = 0, .rows = 0, .instrumentCount = 0});
    song->songLength = 0;
    Start();
    Tick(20);
    // With no orders, channels or patterns, ticking leaves the position at 0, 0.
    EXPECT_EQ(song->orderPosition, 0);
    EXPECT_EQ(song->row, 0);
}

TEST_F(SongFlowTest, ChannelsBeyond32AreNotPlayed) {
    MakeSong({.channelCount = 40, .patternCount = 1, .rows = 4, .instrumentCount = 1});
    Cell(0, 35) = {NoteC4, 1, 0, 0, 0};
    Cell(0, 31) = {NoteC4, 1, 0, 0, 0};
    Start();
    Tick();
    // Channel 31 is the last of the 32 that play; channel 35 gets no voice.
    EXPECT_NE(voices[31].sample, nullptr);
    EXPECT_EQ(voices[35].sample, nullptr);
}

// tempo, frames per tick at 44100 Hz, bpm kept.
class SetTempoTest : public EngineTest,
                     public ::testing::WithParamInterface<std::tuple<int, int, int>> {};

TEST_P(SetTempoTest, TickLengthIsTwoAndAHalfSecondsOverBpm) {
    auto [bpm, frames, kept] = GetParam();
    Song tempoSong{};
    SetTempo(&tempoSong, bpm);
    // Frames per tick are 44100 x 2.5 / bpm, truncated: 82 gives 1344. A bpm of 0 is stored as 1
    // and gives 110250.
    EXPECT_EQ(tempoSong.samplesPerTick, frames);
    EXPECT_EQ(tempoSong.bpm, kept);
}

INSTANTIATE_TEST_SUITE_P(Tempos, SetTempoTest,
                         ::testing::Values(std::make_tuple(125, 882, 125),
                                           std::make_tuple(82, 1344, 82),
                                           std::make_tuple(32, 3445, 32),
                                           std::make_tuple(0, 110250, 1)));

class ResolveInstrumentTest : public EngineTest {};

TEST_F(ResolveInstrumentTest, MissingInstrumentsAndSamplesPlayTheEmptyOnes) {
    MakeSong();
    Instrument& instrument = FirstInstrument();
    instrument.keymap[10] = 16; // beyond the 16 slots
    instrument.keymap[11] = 5;  // a slot without a sample
    instrument.samples[5] = nullptr;
    MusicChannel channel{};
    channel.keyIndex = 0;
    // keymap entries default to slot 0, so key 0 plays the instrument's own sample.
    EXPECT_EQ(ResolveInstrument(song.get(), channel).sample, &FirstSample());
    // Key 10 maps past the 16 slots and key 11 maps to an empty slot; both give EmptySample but
    // keep the real instrument.
    for (int key : {10, 11}) {
        channel.keyIndex = static_cast<std::uint8_t>(key);
        ChannelInstrument resolved = ResolveInstrument(song.get(), channel);
        EXPECT_EQ(resolved.instrument, &instrument);
        EXPECT_EQ(resolved.sample, &EmptySample) << key;
    }
    // Index 1 is past the song's one instrument.
    channel.instrumentIndex = 1;
    ChannelInstrument resolved = ResolveInstrument(song.get(), channel);
    EXPECT_EQ(resolved.instrument, &EmptyInstrument);
    EXPECT_EQ(resolved.sample, &EmptySample);
}

TEST_F(ResolveInstrumentTest, InstrumentBeyondTheSongStartsTheEmptySample) {
    MakeSong();
    Cell(0, 0) = {NoteC4, 9, 0, 0, 0};
    Start();
    Tick();
    EXPECT_EQ(voices[0].sample, &EmptySample);
}

TEST_F(ResolveInstrumentTest, NotesOutsideTheKeymapAreIgnored) {
    MakeSong();
    Cell(0, 0) = {NoteC4, 1, 0, 0, 0};
    Cell(1, 0) = {150, 0, 0, 0, 0};
    Cell(2, 0) = {97, 1, 0, 0, 0};
    Start();
    Tick(6);
    // Notes 150 and 97 leave key, period and sample position as row 0 set them.
    for (int row = 1; row < 3; ++row) {
        voices[0].positionWhole = 300;
        Tick();
        EXPECT_EQ(channels[0].keyIndex, NoteC4 - 1);
        EXPECT_EQ(channels[0].period, 4608);
        EXPECT_EQ(voices[0].positionWhole, 300);
        Tick(5);
    }
}

TEST_F(ResolveInstrumentTest, NoteWithoutInstrumentOnAFreshChannelIsSilent) {
    MakeSong();
    Cell(0, 0) = {NoteC4, 0, 0, 0, 0};
    Start();
    Tick();
    // Without an instrument the voice still gets the sample but plays it at volume 0.
    EXPECT_EQ(voices[0].sample, &FirstSample());
    EXPECT_EQ(voices[0].finalVolume, 0);
}

} // namespace

namespace {

// A Song whose cells, instruments, orders and sample header hold arbitrary bytes, as a damaged
// module could give them.
class DamagedSongTest : public EngineTest, public ::testing::WithParamInterface<unsigned> {
  protected:
    // Keeps the low 8 bits of the generator output, converted to T.
    template <typename T> T Byte() { return static_cast<T>(random() & 0xff); }

    void FillInstrument(Instrument& instrument) {
        for (std::uint8_t& slot : instrument.keymap)
            slot = random() % 3 == 0 ? Byte<std::uint8_t>() : 0;
        for (int i = 0; i < MaxEnvelopePoints; ++i) {
            // Envelope x values are bytes; y values take the full 16 bits.
            instrument.volumeEnvelope[i] = {Byte<std::uint16_t>(),
                                            static_cast<std::uint16_t>(random())};
            instrument.panningEnvelope[i] = {Byte<std::uint16_t>(),
                                             static_cast<std::uint16_t>(random())};
        }
        for (std::uint8_t* field :
             {&instrument.volumePointCount, &instrument.panningPointCount,
              &instrument.volumeSustainPoint, &instrument.volumeLoopStart,
              &instrument.volumeLoopEnd, &instrument.panningSustainPoint,
              &instrument.panningLoopStart, &instrument.panningLoopEnd, &instrument.volumeType,
              &instrument.panningType, &instrument.vibratoType, &instrument.vibratoSweep,
              &instrument.vibratoDepth, &instrument.vibratoRate})
            *field = Byte<std::uint8_t>();
        instrument.fadeout = static_cast<std::uint16_t>(random());
    }

    // Seeded by the test parameter, so each seed gives the same song on every run.
    std::mt19937 random{GetParam()};
};

TEST_P(DamagedSongTest, PlaysWithinTheRangesOfItsRecords) {
    MakeSong({.channelCount = 6, .patternCount = 3, .rows = 16, .instrumentCount = 2});
    // Only the LinearFrequencies bit can be set.
    song->flags = Byte<std::uint16_t>() & LinearFrequencies;
    song->songLength = static_cast<std::uint16_t>(random() % 300);
    song->restartPosition = Byte<std::uint16_t>();
    song->patterns[1].rows = 0;
    for (std::uint8_t& order : song->orders)
        order = static_cast<std::uint8_t>(random() % 5);
    for (int pattern : {0, 2})
        for (int row = 0; row < 16; ++row)
            for (int channel = 0; channel < 6; ++channel)
                Cell(row, channel,
                     pattern) = {Byte<std::uint8_t>(), static_cast<std::uint8_t>(random() % 4),
                                 Byte<std::uint8_t>(), static_cast<std::uint8_t>(random() % 36),
                                 Byte<std::uint8_t>()};
    FillInstrument(song->instruments[0]);
    FillInstrument(song->instruments[1]);
    // Out-of-range sample volume and panning, which the ranges asserted below must not reflect.
    FirstSample().volume = 200;
    FirstSample().panning = -5000;
    FirstSample().relativeNote = Byte<std::int8_t>();
    FirstSample().finetune = Byte<std::int8_t>();
    Start();
    std::vector<float> mix(2 * 441);
    std::vector<std::int16_t> pcm(2 * 441);
    // 400 blocks of 441 stereo frames, about four seconds at 44100 Hz, with every range checked
    // after each block.
    for (int block = 0; block < 400; ++block) {
        SongRender(song.get(), mix.data(), pcm.data(), 441);
        ASSERT_GE(song->samplesPerTick, 1);
        ASSERT_TRUE(song->globalVolume >= 0 && song->globalVolume <= 64);
        for (int channel = 0; channel < 6; ++channel) {
            const MusicChannel& state = channels[channel];
            ASSERT_TRUE(state.volume >= 0 && state.volume <= 64) << state.volume;
            ASSERT_TRUE(state.period >= -PeriodLimit && state.period <= PeriodLimit);
            ASSERT_LE(voices[channel].finalVolume, 127);
            ASSERT_LE(voices[channel].leftVolume, 127);
            ASSERT_LE(voices[channel].rightVolume, 127);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, DamagedSongTest, ::testing::Values(1u, 2u, 3u, 4u));

} // namespace
