#include "thread_priority.h"

#include <algorithm>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The lowest nice value RLIMIT_NICE lets an unprivileged thread take (a limit of n allows 20 - n).
int LowestAllowedNice() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NICE, &limit) != 0)
        return 0;
    if (limit.rlim_cur == RLIM_INFINITY)
        return -20;
    return std::clamp(20 - static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 40)), -20, 0);
}

} // namespace

namespace platform {

pid_t CurrentThreadId() {
    return gettid();
}

void RaiseToTimeCritical(pthread_t thread, pid_t threadId) {
    sched_param realTime{};
    realTime.sched_priority = sched_get_priority_min(SCHED_FIFO);
    if (pthread_setschedparam(thread, SCHED_FIFO, &realTime) == 0)
        return;
    int nice = LowestAllowedNice();
    if (nice < 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), nice);
}

void ReturnToNormalPriority(pthread_t thread, pid_t threadId) {
    sched_param normal{};
    pthread_setschedparam(thread, SCHED_OTHER, &normal);
    setpriority(PRIO_PROCESS, static_cast<id_t>(threadId), 0);
}

} // namespace platform
