// The texts of the position display and the rendering progress.
#include "tools/xmplay/status_line.h"

#include <gtest/gtest.h>

namespace {

using namespace xmplay;

TEST(StatusLine, TimeIsMinutesAndSeconds) {
    EXPECT_EQ(FormatTime(0, 44100), "0:00");
    EXPECT_EQ(FormatTime(44099, 44100), "0:00");
    EXPECT_EQ(FormatTime(83 * 44100, 44100), "1:23");
    EXPECT_EQ(FormatTime(std::int64_t{125} * 60 * 48000, 48000), "125:00");
}

TEST(StatusLine, ProgressBarIsClampedToItsWidth) {
    EXPECT_EQ(ProgressBar(0.0, 4), "[----]");
    EXPECT_EQ(ProgressBar(0.5, 4), "[##--]");
    EXPECT_EQ(ProgressBar(0.99, 4), "[###-]");
    EXPECT_EQ(ProgressBar(1.0, 4), "[####]");
    EXPECT_EQ(ProgressBar(7.0, 4), "[####]");
    EXPECT_EQ(ProgressBar(-1.0, 4), "[----]");
}

TEST(StatusLine, PlayStatusShowsPositionTempoAndProgress) {
    PlayStatus status{.frame = 83 * 44100,
                      .totalFrames = 166 * 44100,
                      .rate = 44100,
                      .row = {.order = 12, .pattern = 15, .row = 32, .speed = 6, .bpm = 125},
                      .songLength = 40};
    EXPECT_EQ(FormatPlayStatus(status), "1:23 / 2:46  order 12/40  pattern 15  row 32  speed 6  "
                                        "bpm 125  [############------------]");
    // Looping for ever: no total, the bar follows the order position.
    status.totalFrames.reset();
    status.row.order = 10;
    EXPECT_EQ(FormatPlayStatus(status), "1:23  order 10/40  pattern 15  row 32  speed 6  "
                                        "bpm 125  [######------------------]");
}

} // namespace
