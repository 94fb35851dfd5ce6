// The texts of the position display and the rendering progress.
#include "status_line.h"

#include <gtest/gtest.h>

namespace {

using namespace xmplay;

// Frames over rate, truncated to whole seconds: 44099 frames at 44100 Hz is still 0:00. Minutes
// never wrap into hours, so 125 minutes shows as 125:00.
TEST(StatusLine, TimeIsMinutesAndSeconds) {
    EXPECT_EQ(FormatTime(0, 44100), "0:00");
    EXPECT_EQ(FormatTime(44099, 44100), "0:00");
    EXPECT_EQ(FormatTime(83 * 44100, 44100), "1:23");
    EXPECT_EQ(FormatTime(std::int64_t{125} * 60 * 48000, 48000), "125:00");
}

// The filled cells are the fraction times the width, rounded down: 0.99 of 4 is 3.96, giving
// three. Fractions outside 0 to 1 are clamped.
TEST(StatusLine, ProgressBarIsClampedToItsWidth) {
    EXPECT_EQ(ProgressBar(0.0, 4), "[----]");
    EXPECT_EQ(ProgressBar(0.5, 4), "[##--]");
    EXPECT_EQ(ProgressBar(0.99, 4), "[###-]");
    EXPECT_EQ(ProgressBar(1.0, 4), "[####]");
    EXPECT_EQ(ProgressBar(7.0, 4), "[####]");
    EXPECT_EQ(ProgressBar(-1.0, 4), "[----]");
}

// With a total, the bar is frame over total: 83 of 166 seconds fills 12 of 24 cells.
TEST(StatusLine, PlayStatusShowsPositionTempoAndProgress) {
    PlayStatus status{.frame = 83 * 44100,
                      .totalFrames = 166 * 44100,
                      .rate = 44100,
                      .row = {.order = 12, .pattern = 15, .row = 32, .speed = 6, .bpm = 125},
                      .songLength = 40};
    EXPECT_EQ(FormatPlayStatus(status, 200),
              "1:23 / 2:46  order 12/40  pattern 15  row 32  speed 6  "
              "bpm 125  [############------------]");
    // Looping for ever: no total, the bar follows the order position.
    status.totalFrames.reset();
    // Without a total, the bar is order over song length: 10 of 40 fills 6 of 24 cells.
    status.row.order = 10;
    EXPECT_EQ(FormatPlayStatus(status, 200), "1:23  order 10/40  pattern 15  row 32  speed 6  "
                                             "bpm 125  [######------------------]");
}

// The bar shrinks first (4 cells at 70 columns), then fields go whole: the bar, speed and bpm,
// pattern, then order and row. What is left is cut at the width, as at 5 columns.
TEST(StatusLine, PlayStatusGivesUpTheLeastNeededFieldsToFit) {
    PlayStatus status{.frame = 83 * 44100,
                      .totalFrames = 166 * 44100,
                      .rate = 44100,
                      .row = {.order = 12, .pattern = 15, .row = 32, .speed = 6, .bpm = 125},
                      .songLength = 40};
    struct Case {
        int width;
        const char* text;
    };
    const Case cases[] = {
        {70, "1:23 / 2:46  order 12/40  pattern 15  row 32  speed 6  bpm 125  [##--]"},
        {63, "1:23 / 2:46  order 12/40  pattern 15  row 32  speed 6  bpm 125"},
        {50, "1:23 / 2:46  order 12/40  pattern 15  row 32"},
        {40, "1:23 / 2:46  order 12/40  row 32"},
        {20, "1:23 / 2:46"},
        {5, "1:23 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatPlayStatus(status, c.width), c.text) << c.width << " columns";
}

// The length shows as m:ss (192 seconds is 3:12) or "length unknown"; a heading that is too wide
// is cut at the width.
TEST(StatusLine, SongHeadingFitsToo) {
    SongSummary song{
        .title = "civilian", .channels = 8, .lengthFrames = 192 * 44100, .rate = 44100};
    EXPECT_EQ(FormatSongHeading(song, 80), "civilian  (8 channels, 3:12)");
    song.lengthFrames.reset();
    EXPECT_EQ(FormatSongHeading(song, 80), "civilian  (8 channels, length unknown)");
    EXPECT_EQ(FormatSongHeading(song, 12), "civilian  (8");
}

} // namespace
