#include "thread_priority.h"

#include <atomic>

namespace platform {

pid_t CurrentThreadId() {
    static std::atomic<pid_t> lastId{0};
    thread_local pid_t id = ++lastId;
    return id;
}

// The recorder runs on a virtual clock, where no thread waits on a deadline: priorities change
// nothing it makes.
void RaiseToTimeCritical(pthread_t, pid_t, bool) {}

void ReturnToNormalPriority(pthread_t, pid_t) {}

} // namespace platform
