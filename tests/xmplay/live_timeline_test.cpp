// The live display shows the row being heard: the rows the fill thread rendered ahead, looked up
// by the frame the device plays; and the tick hook gives the Song back its SongTick.
#include "player/audio_output.h"
#include "player/engine.h"
#include "player/song_renderer.h"
#include "tests/support/memory_module.h"
#include "tests/support/xm_writer.h"
#include "tools/xmplay/live_timeline.h"
#include "tools/xmplay/tick_hook.h"

#include <gtest/gtest.h>

namespace {

using namespace testsupport;
using namespace xmplay;

constexpr std::int64_t FramesPerRow = 6 * 882; // speed 6 at 125 BPM, 44100 Hz

TEST(LiveTimeline, ShowsTheRowBeingHeardWhileRenderingRunsAhead) {
    XmModule module;
    module.orders = {0};
    module.patterns = {XmPattern{.rows = 8}};
    OwnedSong song = LoadXm(WriteXm(module));
    SetOutputFormat(44100);
    SongResetPlayState(song.get());
    LiveTimeline timeline;
    for (int tick = 0; tick < 6 * 5; ++tick) // five rows rendered ahead
        timeline.Tick(song.get());

    struct Case {
        std::int64_t frame;
        std::int32_t row;
    };
    const Case cases[] = {{0, 0},
                          {FramesPerRow - 1, 0},
                          {FramesPerRow, 1},
                          {3 * FramesPerRow + 7, 3},
                          {100 * FramesPerRow, 4}};
    for (const Case& c : cases) {
        RowPosition row = timeline.RowAt(c.frame);
        EXPECT_EQ(row.row, c.row) << c.frame;
        EXPECT_EQ(row.frame, c.row * FramesPerRow);
    }
}

TEST(TickHook, RoutesTicksWhileItLives) {
    OwnedSong song = LoadXm(WriteXm(XmModule{}));
    SetOutputFormat(44100);
    SongResetPlayState(song.get());
    int ticks = 0;
    {
        TickHook hook(song.get(), [&ticks](Song* played) {
            ++ticks;
            SongTick(played);
        });
        song->tickCallback(song.get());
        song->tickCallback(song.get());
    }
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(song->tickCallback, &SongTick);
}

} // namespace
