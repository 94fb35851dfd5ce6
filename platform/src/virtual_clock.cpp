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
    auto wakeTime = wakeTimes.insert(time);
    if (enrolled)
        --running;
    AdvanceIfAllWait();
    timeChanged.wait(lock, [&] { return now >= time; });
    // The wake time stays listed until its thread runs again, so the clock cannot move past a
    // thread that has been woken but has not run yet.
    wakeTimes.erase(wakeTime);
    if (enrolled)
        ++running;
}

void VirtualClock::AdvanceIfAllWait() {
    if (running > 0 || wakeTimes.empty() || *wakeTimes.begin() <= now)
        return;
    now = *wakeTimes.begin();
    timeChanged.notify_all();
}

} // namespace platform
