// The show keeps its pace on a screen that takes 20 ms to show each picture: the whole program on
// the virtual clock, its frames handed to the thread that shows pictures, whose showing sleeps.
#include "present_thread.h"

#include "platform/headless.h"
#include "platform/win32.h"
#include "shell/shell_globals.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The frame loop draws a frame 26 ms after the last one ended; the show's motion is counted per
// frame, so frames drawn per intro second are its speed.
constexpr double PacedFramesPerSecond = 1000.0 / 26;

TEST(SlowScreenTest, ShowingThatTakesTwentyMillisecondsLeavesTheShowAtItsPace) {
    constexpr int FramesToDraw = 400;
    int drawn = 0;
    int shown = 0;
    DWORD firstTick = 0, lastTick = 0;
    std::unique_ptr<platform::PresentThread> screen;
    platform::HeadlessRun run;
    run.capture = [&](const platform::Frame& frame) {
        if (!screen)
            screen = std::make_unique<platform::PresentThread>([&](const platform::Frame&) {
                Sleep(20);
                ++shown;
            });
        screen->Present(frame);
        if (++drawn == 2) {
            firstTick = GetTickCount();
        }
        if (drawn == FramesToDraw) {
            lastTick = GetTickCount();
            screen.reset();
            PostMessageA(introWindow, WM_KEYDOWN, VK_ESCAPE, 0);
        }
    };
    ASSERT_EQ(platform::RunWinMainHeadless(run), 0);
    ASSERT_EQ(drawn, FramesToDraw);

    double seconds = (lastTick - firstTick) / 1000.0;
    double framesPerSecond = (FramesToDraw - 2) / seconds;
    EXPECT_NEAR(framesPerSecond, PacedFramesPerSecond, 0.05 * PacedFramesPerSecond);
    // The slow screen showed pictures, if not every one (how many depends on the machine's load).
    EXPECT_GT(shown, 0);
}

} // namespace
