// Threads made by CreateThread run on the platform's clock: the virtual clock waits for them, so
// their sleeps and the creator's interleave by time alone.
#include "platform/clock.h"
#include "platform/testing/faults.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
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
    // The system refuses the thread; the clock does not wait for it either.
    platform::testing::FailCall("CreateThread");
    std::vector<DWORD> times;
    EXPECT_EQ(CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr), nullptr);
    Sleep(10);
    EXPECT_EQ(GetTickCount(), 1010u);
    HANDLE thread = CreateThread(nullptr, 0, SleepThrice, &times, 0, nullptr);
    EXPECT_FALSE(SetThreadPriority(thread, 7));
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_NORMAL));
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
}

DWORD WINAPI WaitForStop(LPVOID parameter) {
    while (!*static_cast<std::atomic<bool>*>(parameter))
        Sleep(1);
    return 0;
}

struct PriorityCase {
    const char* what;
    bool privileged;  // root keeps its privileges, and real time is refused all the same
    rlim_t niceLimit; // for a child without privileges
    std::optional<int> expectedNice; // none: the nice value the creator has
    const char* said;
};

// In a child process: raises two threads to time-critical, and ends with 0 if each reached the
// nice value expected.
[[noreturn]] void RaiseTwoThreads(const PriorityCase& c) {
    if (c.privileged) {
        platform::testing::FailEveryCall("pthread_setschedparam");
    } else {
        const rlimit noRealTime{0, 0};
        const rlimit nice{c.niceLimit, c.niceLimit};
        if (setrlimit(RLIMIT_RTPRIO, &noRealTime) != 0 || setrlimit(RLIMIT_NICE, &nice) != 0)
            std::_Exit(2);
        if (getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            std::_Exit(2);
    }
    const int expectedNice = c.expectedNice.value_or(getpriority(PRIO_PROCESS, 0));
    std::atomic<bool> stop{false};
    bool allReached = true;
    for (int i = 0; i < 2; ++i) {
        DWORD threadId = 0;
        HANDLE thread = CreateThread(nullptr, 0, WaitForStop, &stop, 0, &threadId);
        if (!SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL))
            std::_Exit(3);
        allReached = allReached && getpriority(PRIO_PROCESS, threadId) == expectedNice;
        stop = true;
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        stop = false;
    }
    std::_Exit(allReached ? 0 : 1);
}

// Whether this process may set its nice limit to `limit` (root may, where the system lets it).
bool MaySetNiceLimit(rlim_t limit) {
    pid_t child = fork();
    if (child == 0) {
        const rlimit nice{limit, limit};
        _exit(setrlimit(RLIMIT_NICE, &nice) == 0 ? 0 : 1);
    }
    int status = 0;
    return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// Where real time is refused the thread gets the lowest nice value allowed, or stays as it is;
// either way the call succeeds and says what it got, once, on standard error.
TEST(ThreadPriority, WithoutRealTimeTheLowestNiceAllowedIsTakenAndSaidOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const PriorityCase cases[] = {
        {"privileged", true, 0, -20, "nice -20"},
        {"no nice value allowed", false, 0, std::nullopt, "an ordinary priority"},
        {"nice down to -10 allowed", false, 30, -10, "nice -10"},
    };
    for (const PriorityCase& c : cases) {
        if ((c.privileged && getuid() != 0) || (c.niceLimit > 0 && !MaySetNiceLimit(c.niceLimit))) {
            std::printf("not tried here: %s\n", c.what);
            continue;
        }
        const std::string said = std::string("^[^\n]*: no real-time priority allowed; ") +
                                 "the time-critical thread runs at " + c.said + "\n$";
        EXPECT_EXIT(RaiseTwoThreads(c), ::testing::ExitedWithCode(0), said) << c.what;
    }
}

} // namespace
