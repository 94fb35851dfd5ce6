// The song's end: the first tick 0 that would play an (order position, row) pair played before.
#include "audio_output.h"
#include "memory_module.h"
#include "song_renderer.h"
#include "song_tracker.h"
#include "xm_writer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace kavrin;

namespace {

using namespace testsupport;

constexpr std::int32_t Rate = 44100;
// 882 frames per tick at 125 BPM and 44100 Hz.
constexpr std::int64_t FramesPerRow = 6 * 882; // speed 6 at 125 BPM
constexpr std::int64_t NoLimit = std::numeric_limits<std::int64_t>::max();

// Effect letters as column numbers, read as hexadecimal digits: B, D and F.
constexpr std::uint8_t EffectB = 11;
constexpr std::uint8_t EffectD = 13;
constexpr std::uint8_t EffectF = 15;

// Patterns of 4 rows on one channel; each cell given is placed at (pattern, row).
struct PlacedCell {
    int pattern;
    int row;
    XmCell cell;
};

// With one channel, a cell's index in a pattern is its row. The patterns start empty and hold only
// the cells given.
XmModule FourRowModule(std::vector<std::uint8_t> orders, int patternCount,
                       std::vector<PlacedCell> cells = {}) {
    XmModule module;
    module.channelCount = 1;
    module.orders = std::move(orders);
    module.patterns.assign(static_cast<std::size_t>(patternCount),
                           XmPattern{.rows = 4, .cells = std::vector<XmCell>(4)});
    for (const PlacedCell& placed : cells)
        module.patterns[static_cast<std::size_t>(placed.pattern)]
            .cells[static_cast<std::size_t>(placed.row)] = placed.cell;
    return module;
}

// Round-trips the module through WriteXm and LoadXm, then measures it in output frames at Rate.
// The result is nullopt when no end is found below the limit.
std::optional<std::int64_t> Measure(const XmModule& module, std::int64_t limit = NoLimit) {
    OwnedSong song = LoadXm(WriteXm(module));
    EXPECT_NE(song, nullptr);
    SetOutputFormat(Rate);
    return MeasureSong(song.get(), limit);
}

TEST(SongEnd, CountsTheRowsPlayedBeforeTheFirstRepeat) {
    struct Case {
        const char* what;
        XmModule module;
        std::int64_t rows;
    };
    XmModule restart = FourRowModule({0, 1, 2}, 3);
    restart.restartPosition = 1;
    // Traces: restart plays orders 0-2 (12 rows) and returns to order 1. The forward B plays row
    // 0, then order 2's four rows, then wraps to order 0 row 0. D02 plays row 0, then order 1 rows
    // 2 and 3. D03 at the last order lands on order 0 row 3, which was already played.
    const Case cases[] = {
        {"the order table runs out and starts over", FourRowModule({0, 1}, 2), 8},
        {"a pattern named twice in the order table is played twice", FourRowModule({0, 0}, 1), 8},
        {"the restart position is where the repeat begins", restart, 12},
        {"B jumps back to an order already played",
         FourRowModule({0, 1}, 2, {{1, 1, {.effect = EffectB, .parameter = 0}}}), 6},
        {"B jumps forward over an order: the song ends without it",
         FourRowModule({0, 1, 2}, 3, {{0, 0, {.effect = EffectB, .parameter = 2}}}), 5},
        {"D breaks to a row not yet played, then the order table starts over",
         FourRowModule({0, 1}, 2, {{0, 0, {.effect = EffectD, .parameter = 0x02}}}), 3},
        {"D at the last order goes to order 0: a repeat",
         FourRowModule({0, 1}, 2, {{1, 1, {.effect = EffectD, .parameter = 0x03}}}), 6},
        {"B and D in one row: D's row at B's order, already played",
         [] {
             XmModule module = FourRowModule({0, 1}, 2);
             module.channelCount = 2;
             // Two channels make 8 cells per 4-row pattern, laid out as row times 2 plus channel.
             // Cells 2 and 3 are therefore row 1 on channels 0 and 1.
             for (XmPattern& pattern : module.patterns)
                 pattern.cells.resize(8);
             module.patterns[1].cells[2] = {.effect = EffectB, .parameter = 0};
             module.patterns[1].cells[3] = {.effect = EffectD, .parameter = 0x01};
             return module;
         }(),
         6},
    };
    // Every case must end on a whole row, so the length is its row count times 5292 frames.
    for (const Case& c : cases)
        EXPECT_EQ(Measure(c.module), c.rows * FramesPerRow) << c.what;
}

TEST(SongEnd, FollowsSpeedAndTempoChanges) {
    // Row 0 at speed 6 and 125 BPM; F03 from row 1 gives 3 ticks; FFA (250 BPM) from row 2 gives
    // ticks of 441 frames, already in the tick that sets it.
    XmModule module = FourRowModule({0}, 1,
                                    {{0, 1, {.effect = EffectF, .parameter = 0x03}},
                                     {0, 2, {.effect = EffectF, .parameter = 0xFA}}});
    // 5292 + 2646 + 2646 = 10584 frames: row 1 runs 3 ticks of 882, then rows 2 and 3 run 3 ticks
    // of 441 each.
    EXPECT_EQ(Measure(module), FramesPerRow + 3 * 882 + 2 * 3 * 441);
}

TEST(SongEnd, IsNotFoundBeforeTheLimit) {
    XmModule module = FourRowModule({0, 1}, 2);
    // The end falls exactly at 8 rows, 42336 frames. A limit equal to it finds nothing; the limit
    // must lie past the end frame.
    EXPECT_EQ(Measure(module, 8 * FramesPerRow), std::nullopt);
    EXPECT_EQ(Measure(module, 8 * FramesPerRow + 1), 8 * FramesPerRow);
}

TEST(SongEnd, IsGivenUpWhenTheHostAsks) {
    // Asked before the first tick, the search ends there; told to go on, it finds the end.
    XmModule module = FourRowModule({0, 1}, 2);
    int asked = 0;
    // A nonzero return asks the search to stop; the void pointer carries the ask counter.
    auto stopAtOnce = [](void* count) {
        ++*static_cast<int*>(count);
        return 1;
    };
    OwnedSong song = LoadXm(WriteXm(module));
    SetOutputFormat(Rate);
    EXPECT_EQ(MeasureSong(song.get(), NoLimit, nullptr, {stopAtOnce, &asked}), std::nullopt);
    EXPECT_EQ(asked, 1);
    auto goOn = [](void*) { return 0; };
    EXPECT_EQ(MeasureSong(song.get(), NoLimit, nullptr, {goOn, nullptr}), 8 * FramesPerRow);
}

TEST(SongTracker, ReportsTheRowEachTickPlays) {
    OwnedSong song = LoadXm(WriteXm(FourRowModule({1, 0}, 2)));
    SetOutputFormat(Rate);
    SongResetPlayState(song.get());
    SongTracker tracker;
    // 31 ticks: five rows of 6 ticks, plus the first tick of the sixth row.
    for (int tick = 0; tick < 6 * 5 + 1; ++tick)
        tracker.Tick(song.get());
    const RowPosition& row = tracker.LastRow();
    // Orders {1, 0}: rows 0-3 come from pattern 1, then pattern 0 rows 0 and 1. The sixth row
    // therefore starts at frame 5 x 5292 as order 1, pattern 0, row 1.
    EXPECT_EQ(row.frame, 5 * FramesPerRow);
    EXPECT_EQ(row.order, 1);
    EXPECT_EQ(row.pattern, 0);
    EXPECT_EQ(row.row, 1);
    EXPECT_EQ(row.speed, 6);
    EXPECT_EQ(row.bpm, 125);
    EXPECT_EQ(tracker.Frame(), 5 * FramesPerRow + 882);
    // No end yet, since no row has been repeated.
    EXPECT_FALSE(tracker.EndFrame());
}

} // namespace
