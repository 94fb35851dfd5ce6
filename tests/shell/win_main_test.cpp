// WinMain and WndProc run end to end on the headless backend and the virtual clock, with hooks
// that record what the shell does and drive it from inside a frame.
#include "platform/backend.h"
#include "platform/headless.h"
#include "platform/testing/faults.h"
#include "platform/testing/window_details.h"
#include "platform/testing/window_spy.h"
#include "platform/win32.h"
#include "shell/intro_hooks.h"
#include "shell/program_window.h"
#include "wnd_proc.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace {

// A run that never ends is ended by the hooks, so a fault fails the test instead of hanging it.
const int frameLimit = 1000;
// Posted as the quit code at frame frameLimit, so a run that never ends returns 99 and fails every
// check that expects 0.
const int runawayExitCode = 99;

// Shared state for the intro hooks below. By default set-up succeeds and frames do nothing. The
// tick vectors hold GetTickCount readings on the virtual clock, one entry per frame.
struct Hooks {
    std::function<int()> setup = [] { return 1; };
    std::function<void(int frame)> frame = [](int) {};
    int setupCalls = 0;
    int shutdownCalls = 0;
    DWORD setupEndTick = 0;
    std::vector<DWORD> frameStartTicks;
    std::vector<DWORD> frameEndTicks;
};

// A global, because the shell calls the free functions IntroSetup, IntroFrame and IntroShutdown,
// which have no other way to reach the test's state.
Hooks hooks;

// One message DefWindowProc received, with its wParam; compared as a pair.
struct DefaultHandled {
    UINT message;
    WPARAM wParam;
    bool operator==(const DefaultHandled&) const = default;
};

} // namespace

// Counts the call, runs the test's set-up and records the tick it ended on. Its result goes back
// to the shell; a 0 stands for failed set-up in FailedSetUpStillShutsDownOnceAndDrawsNoFrame.
int IntroSetup() {
    ++hooks.setupCalls;
    int result = hooks.setup();
    hooks.setupEndTick = GetTickCount();
    return result;
}

int IntroFrame() {
    hooks.frameStartTicks.push_back(GetTickCount());
    // Frames are numbered from 1 by the count of start ticks recorded so far.
    int frame = static_cast<int>(hooks.frameStartTicks.size());
    hooks.frame(frame);
    if (frame == frameLimit)
        PostQuitMessage(runawayExitCode);
    // The end tick is taken after the hook runs, so time the hook spends (a Sleep, for example)
    // lies between start and end.
    hooks.frameEndTicks.push_back(GetTickCount());
    return 1;
}

int IntroShutdown() {
    ++hooks.shutdownCalls;
    return 1;
}

namespace {

class WinMainTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // `hooks` is a global and outlives each test, so it is reset here; faults from an earlier
        // test are cleared.
        hooks = Hooks();
        platform::testing::ClearFaults();
        // Records every message that reaches DefWindowProc, not only keys.
        platform::testing::SpyOnDefWindowProc([this](HWND, UINT message, WPARAM wParam, LPARAM) {
            defaultHandled.push_back({message, wParam});
        });
    }
    void TearDown() override {
        // The spy captures `this`, so it is removed before the fixture is gone.
        platform::testing::SpyOnDefWindowProc(nullptr);
        platform::testing::ClearFaults();
    }

    // Keeps only key downs and ups out of everything DefWindowProc received.
    std::vector<DefaultHandled> DefaultHandledKeys() const {
        std::vector<DefaultHandled> keys;
        for (const DefaultHandled& handled : defaultHandled)
            if (handled.message == WM_KEYDOWN || handled.message == WM_KEYUP)
                keys.push_back(handled);
        return keys;
    }

    std::vector<DefaultHandled> defaultHandled;
};

void PostOnFrame(int onFrame, UINT message, WPARAM wParam = 0) {
    // Chains onto the existing frame hook, so several calls on the same frame all post, in the
    // order the calls were made.
    auto earlier = hooks.frame;
    hooks.frame = [=](int frame) {
        earlier(frame);
        if (frame == onFrame)
            PostMessageA(introWindow, message, wParam, 0);
    };
}

TEST_F(WinMainTest, EscEndsWithOneShutdownAndTheKeyStillReachesDefWindowProc) {
    PostOnFrame(1, WM_KEYDOWN, VK_ESCAPE);
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(hooks.setupCalls, 1);
    EXPECT_EQ(hooks.shutdownCalls, 1);
    EXPECT_EQ(hooks.frameStartTicks.size(), 1u);
    EXPECT_EQ(DefaultHandledKeys(), (std::vector<DefaultHandled>{{WM_KEYDOWN, VK_ESCAPE}}));
    // Esc ends the loop without destroying the window, unlike WM_CLOSE in
    // TheCloseButtonDestroysTheWindowAndEndsTheProgram.
    EXPECT_TRUE(IsWindow(introWindow)) << "Esc leaves the window to go with the process";
}

TEST_F(WinMainTest, OtherKeysAndKeyReleasesOnlyReachDefWindowProc) {
    PostOnFrame(1, WM_KEYDOWN, 'A');
    PostOnFrame(1, WM_KEYUP, 'A');
    PostOnFrame(1, WM_KEYUP, VK_ESCAPE);
    // None of the frame-1 keys ends the loop, so WM_CLOSE on frame 3 is what ends it.
    PostOnFrame(3, WM_CLOSE);
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(hooks.frameStartTicks.size(), 3u) << "the keys did not end the loop";
    EXPECT_EQ(
        DefaultHandledKeys(),
        (std::vector<DefaultHandled>{{WM_KEYDOWN, 'A'}, {WM_KEYUP, 'A'}, {WM_KEYUP, VK_ESCAPE}}));
    EXPECT_EQ(hooks.shutdownCalls, 1);
}

TEST_F(WinMainTest, TheCloseButtonDestroysTheWindowAndEndsTheProgram) {
    PostOnFrame(2, WM_CLOSE);
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(hooks.frameStartTicks.size(), 2u);
    EXPECT_EQ(hooks.shutdownCalls, 1);
    EXPECT_FALSE(IsWindow(introWindow));
}

TEST_F(WinMainTest, ReturnsTheQuitMessagesCode) {
    hooks.frame = [](int frame) {
        if (frame == 2)
            PostQuitMessage(7);
    };
    EXPECT_EQ(platform::RunWinMainHeadless(), 7);
    EXPECT_EQ(hooks.shutdownCalls, 1);
}

TEST_F(WinMainTest, RegistersTheClassAndMakesThePopUpBeforeSetUp) {
    std::optional<platform::WindowCreation> window;
    RECT client = {};
    // Starts at (5, 5) so that an unchanged value after ClientToScreen shows the client area's
    // origin is at screen (0, 0).
    POINT origin = {5, 5};
    hooks.setup = [&] {
        // Read inside set-up, so these details show the class and window already exist before
        // IntroSetup runs.
        window = platform::testing::WindowDetails(introWindow);
        GetClientRect(introWindow, &client);
        ClientToScreen(introWindow, &origin);
        return 1;
    };
    PostOnFrame(1, WM_CLOSE);
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);

    HINSTANCE instance = GetModuleHandleA(nullptr);
    EXPECT_EQ(introInstance, instance);
    auto windowClass = platform::testing::RegisteredClass("WINCLASS1");
    ASSERT_TRUE(windowClass);
    EXPECT_EQ(windowClass->style, 0x2Bu);
    EXPECT_EQ(windowClass->lpfnWndProc, WndProc);
    EXPECT_EQ(windowClass->cbClsExtra, 0);
    EXPECT_EQ(windowClass->cbWndExtra, 0);
    EXPECT_EQ(windowClass->hInstance, instance);
    EXPECT_NE(windowClass->hIcon, nullptr);
    EXPECT_EQ(windowClass->hIcon, LoadIconA(instance, MAKEINTRESOURCE(108)));
    EXPECT_EQ(windowClass->hIconSm, windowClass->hIcon);
    EXPECT_EQ(windowClass->hCursor, LoadCursorA(nullptr, IDC_ARROW));
    EXPECT_EQ(windowClass->hbrBackground, GetStockObject(BLACK_BRUSH));
    EXPECT_EQ(windowClass->lpszMenuName, nullptr);

    ASSERT_TRUE(window);
    EXPECT_EQ(window->exStyle, 0u);
    EXPECT_EQ(window->className, "WINCLASS1");
    EXPECT_EQ(window->title, "Kavrin DirectDraw Wrapper");
    EXPECT_EQ(window->style, DWORD{WS_POPUP | WS_VISIBLE});
    EXPECT_EQ(client.right, 640);
    EXPECT_EQ(client.bottom, 480);
    EXPECT_EQ(origin.x, 5);
    EXPECT_EQ(origin.y, 5);
}

// Frames start more than 25 ms after the end of set-up or of the previous frame; the time a frame
// takes is not counted, and the pace holds across the tick count's wrap-around.
class FramePaceTest : public WinMainTest, public ::testing::WithParamInterface<DWORD> {};

TEST_P(FramePaceTest, AFrameIsDue26MillisecondsAfterTheLastEnded) {
    DWORD start = GetParam();
    hooks.frame = [](int frame) {
        // Sleep advances the virtual clock.
        Sleep(10); // drawing takes 10 ms
        if (frame == 3)
            PostQuitMessage(0);
    };
    platform::HeadlessRun run;
    run.startTick = start;
    EXPECT_EQ(platform::RunWinMainHeadless(run), 0);
    EXPECT_EQ(hooks.setupEndTick, start);
    // Worked example with a start of 1000: frame 1 starts at 1026 and ends at 1036; frame 2 starts
    // at 1062 and ends at 1072; frame 3 starts at 1098. With a start of 0xFFFFFFF0 the same DWORD
    // sums wrap past zero, so frame 1 starts at 0x0A.
    EXPECT_EQ(hooks.frameStartTicks,
              (std::vector<DWORD>{start + 26, start + 26 + 10 + 26, start + 2 * (26 + 10) + 26}));
}

INSTANTIATE_TEST_SUITE_P(Ticks, FramePaceTest, ::testing::Values(1000u, 0xFFFFFFF0u));

TEST_F(WinMainTest, PassesThatTakeAMessageDrawNothingUntilAFrameIsDue) {
    const int messageCount = 100;
    hooks.setup = [] {
        for (int i = 0; i < messageCount; ++i)
            PostMessageA(introWindow, WM_USER, i, 0);
        return 1;
    };
    int handledBeforeFirstFrame = -1;
    hooks.frame = [&](int) {
        handledBeforeFirstFrame = static_cast<int>(defaultHandled.size());
        PostQuitMessage(0);
    };
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    // All 100 messages are handled before frame 1, and that frame still starts at tick 26, so
    // handling them moved the virtual clock forward by nothing.
    EXPECT_EQ(handledBeforeFirstFrame, messageCount);
    EXPECT_EQ(hooks.frameStartTicks, std::vector<DWORD>{26});
}

class FailedStartTest : public WinMainTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(FailedStartTest, NoClassOrNoWindowReturnsZeroWithoutTheHooks) {
    // Makes the named Win32 call fail, so WinMain stops before set-up and returns 0.
    platform::testing::FailCall(GetParam());
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(hooks.setupCalls, 0);
    EXPECT_EQ(hooks.shutdownCalls, 0);
    EXPECT_TRUE(hooks.frameStartTicks.empty());
}

INSTANTIATE_TEST_SUITE_P(Calls, FailedStartTest,
                         ::testing::Values("RegisterClassExA", "CreateWindowExA"));

TEST_F(WinMainTest, FailedSetUpStillShutsDownOnceAndDrawsNoFrame) {
    // Even when handling a message takes long enough for a frame to be due.
    hooks.setup = [] {
        PostMessageA(introWindow, WM_USER, 0, 0);
        return 0;
    };
    // Replaces the fixture's spy; the 30 ms Sleep moves the clock past the 26 ms frame delay, yet
    // no frame is drawn after the failed set-up.
    platform::testing::SpyOnDefWindowProc([](HWND, UINT message, WPARAM, LPARAM) {
        if (message == WM_USER)
            Sleep(30);
    });
    EXPECT_EQ(platform::RunWinMainHeadless(), 0);
    EXPECT_EQ(hooks.setupCalls, 1);
    EXPECT_EQ(hooks.shutdownCalls, 1);
    EXPECT_TRUE(hooks.frameStartTicks.empty());
}

TEST_F(WinMainTest, FramesPresentedDuringTheRunReachTheCapture) {
    // A 2×2 frame whose pitch is 2; the capture copies height × pitch = 4 values.
    const std::uint16_t pixels[4] = {1, 2, 3, 4};
    hooks.frame = [&](int frame) {
        platform::CurrentBackend().Present({pixels, 2, 2, 2});
        if (frame == 3)
            PostQuitMessage(0);
    };
    std::vector<std::uint16_t> lastPixels;
    int captured = 0;
    platform::HeadlessRun run;
    run.capture = [&](const platform::Frame& frame) {
        ++captured;
        lastPixels.assign(frame.pixels, frame.pixels + frame.height * frame.pitch);
    };
    EXPECT_EQ(platform::RunWinMainHeadless(run), 0);
    EXPECT_EQ(captured, 3);
    EXPECT_EQ(lastPixels, (std::vector<std::uint16_t>{1, 2, 3, 4}));
    // Presenting after the run has ended no longer reaches the capture.
    platform::CurrentBackend().Present({pixels, 2, 2, 2});
    EXPECT_EQ(captured, 3) << "the capture ends with the run";
}

// A headless run ends the program as a viewer does, with Esc: after its number of frames, or
// when the capture asks for it.
TEST_F(WinMainTest, TheRunEndsTheProgramWithEscAfterItsFramesOrWhenTheCaptureAsks) {
    struct Case {
        int frames;        // the run's own limit; 0: none
        int captureEndsAt; // the frame after which the capture asks; 0: never
        int expectedFrames;
    };
    const std::uint16_t pixels[4] = {};
    // The cases are: a limit of 3 with no capture stop gives 3 frames; no limit with the capture
    // ending at frame 2 gives 2; a limit of 5 with the capture ending at 2 also gives 2, because
    // whichever comes first wins.
    for (const Case& c : {Case{3, 0, 3}, Case{0, 2, 2}, Case{5, 2, 2}}) {
        SCOPED_TRACE(::testing::Message()
                     << "frames " << c.frames << ", ends at " << c.captureEndsAt);
        hooks = Hooks();
        defaultHandled.clear();
        hooks.frame = [&](int) { platform::CurrentBackend().Present({pixels, 2, 2, 2}); };
        int captured = 0;
        platform::HeadlessRun run;
        run.frames = c.frames;
        run.capture = [&](const platform::Frame&) {
            // EndHeadlessRun makes the run finish the way a viewer pressing Esc would.
            if (++captured == c.captureEndsAt)
                platform::EndHeadlessRun();
        };
        EXPECT_EQ(platform::RunWinMainHeadless(run), 0);
        EXPECT_EQ(captured, c.expectedFrames);
        // In every case the run ends with exactly one Esc key down reaching DefWindowProc.
        EXPECT_EQ(DefaultHandledKeys(), (std::vector<DefaultHandled>{{WM_KEYDOWN, VK_ESCAPE}}));
        EXPECT_EQ(hooks.shutdownCalls, 1);
    }
}

} // namespace
