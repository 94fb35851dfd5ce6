#include "thread_priority.h"

#include "faults.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <sched.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int LowestNice = -20;

// The lowest nice value RLIMIT_NICE lets a thread without privileges take (a limit of n allows
// 20 - n).
int LowestNiceOfTheLimit() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return LowestNice;
    return std::clamp(20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40)), LowestNice, 0);
}

// A test may make the system refuse real time, as it does a program without privileges.
bool TryRealTime(pthread_t thread) {
    if (platform::CallFails("pthread_setschedparam"))
        return false;
    for (int policy : {SCHED_FIFO, SCHED_RR}) {
        sched_param realTime{};
        realTime.sched_priority = sched_get_priority_min(policy);
        if (pthread_setschedparam(thread, policy, &realTime) == 0)
            return true;
    }
    return false;
}

bool TryNice(pid_t threadId, int nice) {
    return nice < 0 && setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice) == 0;
}

// The nice value reached: the lowest of all with privileges, else the lowest the limit allows;
// 0 when the thread keeps the one it had.
int TryLowestNice(pid_t threadId) {
    if (TryNice(threadId, LowestNice))
        return LowestNice;
    int allowed = LowestNiceOfTheLimit();
    return TryNice(threadId, allowed) ? allowed : 0;
}

void ReportOnce(int nice) {
    static std::atomic<bool> reported{false};
    if (reported.exchange(true))
        return;
    std::string what =
        nice < 0 ? "runs at nice " + std::to_string(nice) : "runs at an ordinary priority";
    std::fprintf(stderr, "%s: no real-time priority allowed; the time-critical thread %s\n",
                 program_invocation_short_name, what.c_str());
}

} // namespace

namespace platform {

pid_t CurrentThreadId() {
    return gettid();
}

void RaiseToTimeCritical(pthread_t thread, pid_t threadId, bool report) {
    if (TryRealTime(thread))
        return;
    int nice = TryLowestNice(threadId);
    if (report)
        ReportOnce(nice);
}

void ReturnToNormalPriority(pthread_t thread, pid_t threadId) {
    sched_param normal{};
    pthread_setschedparam(thread, SCHED_OTHER, &normal);
    setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), 0);
}

} // namespace platform
