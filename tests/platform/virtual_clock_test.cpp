#include "clock.h"
#include "platform/clock.h"
#include "platform/win32.h"
#include "windowing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <vector>

namespace {

class VirtualClockTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::ResetWindowing(); }
    void TearDown() override { platform::UseRealClock(); }
};

TEST_F(VirtualClockTest, StandsStillUntilTheOnlyThreadWaits) {
    platform::UseVirtualClock(1000);
    EXPECT_EQ(GetTickCount(), 1000u);
    EXPECT_EQ(GetTickCount(), 1000u);
    Sleep(30);
    EXPECT_EQ(GetTickCount(), 1030u);
    Sleep(0);
    EXPECT_EQ(GetTickCount(), 1030u);
}

// The frame loop's wait: the first tick read after an empty queue is one millisecond later.
TEST_F(VirtualClockTest, ReadingTheTickAfterFindingNoMessageWaitsOneMillisecond) {
    platform::UseVirtualClock(50);
    MSG message;
    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetTickCount(), 51u);
    EXPECT_EQ(GetTickCount(), 51u) << "only the first reading waits";

    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_TRUE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(GetTickCount(), 51u) << "a pass that took a message does not wait";

    EXPECT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
    PostMessageA(nullptr, WM_USER, 0, 0);
    EXPECT_EQ(GetTickCount(), 51u) << "a message came since the queue was found empty";
}

TEST_F(VirtualClockTest, TheTickCountWrapsAround) {
    platform::UseVirtualClock(0xFFFFFFFEu);
    Sleep(5);
    EXPECT_EQ(GetTickCount(), 3u);
}

TEST_F(VirtualClockTest, AdvancesOnlyWhenEveryKnownThreadWaits) {
    platform::UseVirtualClock(0);
    std::atomic<bool> woke = false;
    DWORD wokeAt = 0;
    std::thread sleeper = platform::StartClockedThread([&] {
        Sleep(5);
        wokeAt = GetTickCount();
        woke = true;
    });
    // The main thread is busy (not waiting), so the sleeper's time cannot come.
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(20);
    while (std::chrono::steady_clock::now() < until)
        ASSERT_EQ(GetTickCount(), 0u);
    EXPECT_FALSE(woke);

    Sleep(10); // now both wait: the clock moves to 5, then (the sleeper gone) to 10
    EXPECT_EQ(GetTickCount(), 10u);
    sleeper.join();
    EXPECT_TRUE(woke);
    EXPECT_EQ(wokeAt, 5u);
}

TEST_F(VirtualClockTest, ThreadsSeeTheSameTimesOnEveryRun) {
    for (int run = 0; run < 3; ++run) {
        platform::UseVirtualClock(0);
        std::vector<DWORD> everyThree, everyFive;
        auto sleepAndRecord = [](int step, int count, std::vector<DWORD>& ticks) {
            return [step, count, &ticks] {
                for (int i = 0; i < count; ++i) {
                    Sleep(step);
                    ticks.push_back(GetTickCount());
                    volatile int busy = 0;
                    for (int j = 0; j < 10000 * (i % 3); ++j)
                        busy = busy + j; // uneven work must not change what the clock shows
                }
            };
        };
        std::thread a = platform::StartClockedThread(sleepAndRecord(3, 10, everyThree));
        std::thread b = platform::StartClockedThread(sleepAndRecord(5, 6, everyFive));
        Sleep(40);
        EXPECT_EQ(GetTickCount(), 40u);
        a.join();
        b.join();
        EXPECT_EQ(everyThree, (std::vector<DWORD>{3, 6, 9, 12, 15, 18, 21, 24, 27, 30}));
        EXPECT_EQ(everyFive, (std::vector<DWORD>{5, 10, 15, 20, 25, 30}));
    }
}

TEST_F(VirtualClockTest, TheRealClockMovesByItself) {
    platform::UseRealClock();
    DWORD start = GetTickCount();
    Sleep(20);
    EXPECT_GE(GetTickCount() - start, 19u);
}

// In real time the frame loop's idle pass sleeps rather than spins: the tick read after finding
// no message is already the next one.
TEST_F(VirtualClockTest, OnTheRealClockTheTickReadAfterFindingNoMessageIsTheNextOne) {
    platform::UseRealClock();
    MSG message;
    for (int pass = 0; pass < 5; ++pass) {
        DWORD before = GetTickCount();
        ASSERT_FALSE(PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_GE(GetTickCount() - before, 1u);
    }
}

} // namespace
