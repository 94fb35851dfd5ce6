#include "virtual_clock.h"

#include <vector>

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
    std::unique_lock lock(mutex);
    --running;
    AdvanceIfAllWait(lock);
}

void VirtualClock::BlockElsewhere() {
    std::unique_lock lock(mutex);
    --running;
    AdvanceIfAllWait(lock);
}

void VirtualClock::RunAgain() {
    std::lock_guard lock(mutex);
    ++running;
}

void VirtualClock::WaitUntil(std::uint64_t time, bool enrolled) {
    std::unique_lock lock(mutex);
    if (time <= now)
        return;
    const Wakeup woken = std::make_shared<std::condition_variable>();
    auto waiter = waiters.emplace(time, woken);
    if (enrolled)
        --running;
    AdvanceIfAllWait(lock);
    lock.lock();
    woken->wait(lock, [&] { return now >= time; });
    // The wake time stays listed until its thread runs again, so the clock cannot move past a
    // thread that has been woken but has not run yet.
    waiters.erase(waiter);
    if (enrolled)
        ++running;
}

void VirtualClock::AdvanceIfAllWait(std::unique_lock<std::mutex>& lock) {
    std::vector<Wakeup> due;
    if (running == 0 && !waiters.empty() && waiters.begin()->first > now) {
        now = waiters.begin()->first;
        for (auto waiter = waiters.begin(); waiter != waiters.end() && waiter->first == now;
             ++waiter)
            due.push_back(waiter->second);
    }
    lock.unlock();
    for (const Wakeup& woken : due)
        woken->notify_one();
}

} // namespace platform
