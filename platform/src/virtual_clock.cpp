#include "virtual_clock.h"

namespace platform {

std::uint64_t VirtualClock::Now() {
    std::lock_guard lock(mutex);
    return now;
}

void VirtualClock::Enrol() {
    std::lock_guard lock(mutex);
    ++running;
}

void VirtualClock::Leave() {
    std::lock_guard lock(mutex);
    --running;
    AdvanceIfAllWait();
}

void VirtualClock::BlockElsewhere() {
    std::lock_guard lock(mutex);
    --running;
    AdvanceIfAllWait();
}

void VirtualClock::RunAgain() {
    std::lock_guard lock(mutex);
    ++running;
}

void VirtualClock::WaitUntil(std::uint64_t time, bool enrolled) {
    std::unique_lock lock(mutex);
    if (time <= now)
        return;
    std::condition_variable woken;
    auto waiter = waiters.emplace(time, &woken);
    if (enrolled)
        --running;
    AdvanceIfAllWait();
    woken.wait(lock, [&] { return now >= time; });
    // The wake time stays listed until its thread runs again, so the clock cannot move past a
    // thread that has been woken but has not run yet.
    waiters.erase(waiter);
    if (enrolled)
        ++running;
}

void VirtualClock::AdvanceIfAllWait() {
    if (running > 0 || waiters.empty() || waiters.begin()->first <= now)
        return;
    now = waiters.begin()->first;
    for (auto waiter = waiters.begin(); waiter != waiters.end() && waiter->first == now; ++waiter)
        waiter->second->notify_one();
}

} // namespace platform
