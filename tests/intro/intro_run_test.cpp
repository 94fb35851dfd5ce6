// The whole program, WinMain and the intro's hooks with the real resources, on the headless
// backend and the virtual clock, through one cycle of the show: the scroller, the four credit
// strips, and the scroller again. It is checked from the presented frames only.
#include "platform/headless.h"
#include "platform/testing/ddraw_checks.h"
#include "platform/win32.h"
#include "show_state.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// The background is black (transparent) at the screen's sides in the scroller's band, and the
// balls never reach there: whatever is not black there is a character or a strip.
constexpr int SideWidth = 100;
constexpr int BandTop = 190;
constexpr int BandBottom = 305;
constexpr int StripTop = 231;
constexpr int StripBottom = 248;

struct FrameSummary {
    std::uint64_t hash;
    bool inkInStripRows; // at the sides, rows 231 to 248
    bool inkElsewhere;   // at the sides, other rows of the band
    bool inkAtLeft;      // in the strip rows, left side
    bool inkAtRight;     // in the strip rows, right side
};

FrameSummary Summarise(const platform::Frame& frame) {
    FrameSummary summary = {1469598103934665603ull, false, false, false, false};
    for (int y = 0; y < frame.height; ++y) {
        const std::uint16_t* row = frame.pixels + y * frame.pitch;
        for (int x = 0; x < frame.width; ++x) {
            summary.hash = (summary.hash ^ row[x]) * 1099511628211ull;
            bool atSide = x < SideWidth || x >= frame.width - SideWidth;
            if (row[x] == 0 || !atSide || y < BandTop || y > BandBottom)
                continue;
            if (y >= StripTop && y <= StripBottom) {
                summary.inkInStripRows = true;
                (x < SideWidth ? summary.inkAtLeft : summary.inkAtRight) = true;
            } else {
                summary.inkElsewhere = true;
            }
        }
    }
    return summary;
}

// Runs the program until `frames` frames were presented, then ends it with Esc as a viewer
// would. Returns the frames' summaries.
std::vector<FrameSummary> RunShow(int frames, DWORD startTick) {
    std::vector<FrameSummary> summaries;
    platform::HeadlessRun run;
    run.startTick = startTick;
    run.frames = frames;
    run.capture = [&](const platform::Frame& frame) { summaries.push_back(Summarise(frame)); };
    platform::testing::ResetDirectDrawChecks();
    EXPECT_EQ(platform::RunWinMainHeadless(run), 0);
    // What the scroller's destructor does at the program's end; then nothing may be left.
    scroller.font.Release();
    EXPECT_THAT(platform::testing::LiveDirectDrawObjects(), ::testing::IsEmpty());
    EXPECT_EQ(platform::testing::DoubleReleases(), 0);
    EXPECT_EQ(platform::testing::UsesAfterRelease(), 0);
    // The show's plain values as a fresh process has them, for the next run.
    sequencerState = ScrollerState;
    swarmTime = stripX = stripSpeed = 0.0f;
    return summaries;
}

struct Span {
    int begin;
    int end;
};

bool Any(const std::vector<FrameSummary>& frames, Span span, bool FrameSummary::*flag) {
    for (int i = span.begin; i < span.end; ++i)
        if (frames[i].*flag)
            return true;
    return false;
}

int First(const std::vector<FrameSummary>& frames, Span span, bool FrameSummary::*flag) {
    for (int i = span.begin; i < span.end; ++i)
        if (frames[i].*flag)
            return i;
    return span.end;
}

TEST(IntroRun, OneCycleOfTheShowEndsWithEscAndIsTheSameOnEveryRun) {
    char text[512];
    const int textLength = LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text);
    ASSERT_GT(textLength, 0);
    // The scroller draws on 213 + 6 x n frames, then one frame finds the text gone.
    const int scrollerEnd = 213 + 6 * textLength;
    const int stripFrames[] = {222, 183, 161, 193};
    const int stripsBegin = scrollerEnd + 1;
    int stripsEnd = stripsBegin;
    for (int frames : stripFrames)
        stripsEnd += frames;
    const int total = stripsEnd + 40;

    const std::vector<FrameSummary> frames = RunShow(total, 0);
    ASSERT_EQ(static_cast<int>(frames.size()), total);

    EXPECT_TRUE(Any(frames, {0, scrollerEnd}, &FrameSummary::inkElsewhere))
        << "the scroller's characters ride the wave above and below the strip rows";
    for (int i : {scrollerEnd, stripsBegin}) {
        EXPECT_FALSE(frames[i].inkInStripRows || frames[i].inkElsewhere)
            << "frame " << i << ": the text has gone, and the first strip starts off screen";
    }
    EXPECT_FALSE(Any(frames, {stripsBegin, stripsEnd}, &FrameSummary::inkElsewhere))
        << "while the strips cross, only the strip rows show anything";
    Span strip = {stripsBegin, stripsBegin};
    for (int length : stripFrames) {
        strip = {strip.end, strip.end + length};
        SCOPED_TRACE(strip.begin);
        int enters = First(frames, strip, &FrameSummary::inkAtRight);
        int leaves = First(frames, strip, &FrameSummary::inkAtLeft);
        EXPECT_LT(enters, leaves) << "each strip crosses from the right edge to the left";
        EXPECT_LT(leaves, strip.end);
    }
    EXPECT_TRUE(Any(frames, {stripsEnd, total}, &FrameSummary::inkElsewhere))
        << "the scroller comes back after the last strip";

    const std::vector<FrameSummary> again = RunShow(total, 0xFFFFF000);
    ASSERT_EQ(again.size(), frames.size());
    for (int i = 0; i < total; ++i)
        ASSERT_EQ(again[i].hash, frames[i].hash) << "frame " << i;
}

} // namespace
