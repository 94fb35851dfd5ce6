// Threads made by CreateThread run on the platform's clock: the virtual clock waits for them, so
// their sleeps and the creator's interleave by time alone.
#include "platform/clock.h"
#include "platform/testing/faults.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class ThreadsTest : public ::testing::Test {
  protected:
    void SetUp() override { platform::UseVirtualClock(1000); }
    void TearDown() override {
        platform::testing::ClearFaults();
        platform::UseRealClock();
    }
};

// Records the time after each of three 30 ms sleeps.
DWORD WINAPI SleepThrice(LPVOID parameter) {
    auto* times = static_cast<std::vector<DWORD>*>(parameter);
    for (int i = 0; i < 3; ++i) {
        Sleep(30);
        times->push_back(GetTickCount());
    }
    return 0;
}

TEST_F(ThreadsTest, TheVirtualClockWaitsForACreatedThread) {
    std::vector<DWORD> times;
    HANDLE thread = CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(WaitForSingleObject(thread, 45), static_cast<DWORD>(WAIT_TIMEOUT));
    EXPECT_EQ(GetTickCount(), 1045u);
    EXPECT_EQ(WaitForSingleObject(thread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_EQ(times, (std::vector<DWORD>{1030, 1060, 1090}));
    EXPECT_EQ(WaitForSingleObject(thread, 0), static_cast<DWORD>(WAIT_OBJECT_0));
    EXPECT_TRUE(CloseHandle(thread));
    EXPECT_FALSE(CloseHandle(thread));
}

TEST_F(ThreadsTest, ACreatorsSleepEndsWhileTheThreadSleepsOn) {
    std::vector<DWORD> times;
    HANDLE thread = CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr);
    Sleep(50);
    EXPECT_EQ(GetTickCount(), 1050u);
    WaitForSingleObject(thread, INFINITE);
    EXPECT_EQ(GetTickCount(), 1090u);
    CloseHandle(thread);
}

TEST_F(ThreadsTest, UnknownHandlesAndPrioritiesAndFaultsFail) {
    EXPECT_FALSE(SetThreadPriority(nullptr, THREAD_PRIORITY_TIME_CRITICAL));
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), static_cast<DWORD>(WAIT_FAILED));
    platform::testing::FailCall("CreateThread");
    std::vector<DWORD> times;
    EXPECT_EQ(CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr), nullptr);
    HANDLE thread = CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr);
    EXPECT_FALSE(SetThreadPriority(thread, 7));
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_NORMAL));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

} // namespace
