// Which clock is in use, real time, and the calls that read whichever it is.
#include "clock.h"

#include "faults.h"
#include "platform/clock.h"
#include "platform/headless.h"
#include "virtual_clock.h"

#include <chrono>
#include <memory>
#include <mutex>
#include <system_error>

namespace {

std::mutex refusedMutex;
std::string refusedThread; // why the last thread the system refused could not start

std::mutex clockMutex;
std::shared_ptr<platform::VirtualClock> virtualClock; // null: real time

// The virtual clock the calling thread is enrolled in, if any.
thread_local const platform::VirtualClock* enrolledIn = nullptr;

std::shared_ptr<platform::VirtualClock> CurrentVirtualClock() {
    std::lock_guard lock(clockMutex);
    return virtualClock;
}

std::uint64_t RealNow() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Asks the system for a thread. It refuses (a process or pid limit, no memory for a stack) with
// std::system_error, as a test may make it do.
template <typename Body> std::thread StartSystemThread(Body body) {
    if (platform::CallFails("CreateThread"))
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again),
                                "thread refused");
    return std::thread(std::move(body));
}

// Waits on the virtual clock as the calling thread is known to it.
void WaitUntil(platform::VirtualClock& clock, std::uint64_t time) {
    clock.WaitUntil(time, enrolledIn == &clock);
}

} // namespace

namespace platform {

void UseRealClock() {
    std::lock_guard lock(clockMutex);
    virtualClock.reset();
    enrolledIn = nullptr;
}

void UseVirtualClock(DWORD startTick) {
    auto clock = std::make_shared<VirtualClock>(startTick);
    clock->Enrol();
    enrolledIn = clock.get();
    std::lock_guard lock(clockMutex);
    virtualClock = std::move(clock);
}

bool ClockIsVirtual() {
    return CurrentVirtualClock() != nullptr;
}

std::uint64_t ClockNow() {
    auto clock = CurrentVirtualClock();
    return clock ? clock->Now() : RealNow();
}

void ClockSleep(std::uint32_t milliseconds) {
    auto clock = CurrentVirtualClock();
    if (!clock) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
        return;
    }
    WaitUntil(*clock, clock->Now() + milliseconds);
}

void ClockWaitForNextTick() {
    if (auto clock = CurrentVirtualClock()) {
        WaitUntil(*clock, clock->Now() + 1);
        return;
    }
    using namespace std::chrono;
    std::this_thread::sleep_until(steady_clock::time_point(milliseconds(RealNow() + 1)));
}

void ClockWaitElsewhere(const std::function<void()>& wait) {
    auto clock = CurrentVirtualClock();
    bool enrolled = clock && enrolledIn == clock.get();
    if (enrolled)
        clock->BlockElsewhere();
    wait();
    if (enrolled)
        clock->RunAgain();
}

std::thread StartClockedThread(std::function<void()> body) {
    auto clock = CurrentVirtualClock();
    if (clock)
        clock->Enrol();
    try {
        return StartSystemThread([clock, body = std::move(body)] {
            enrolledIn = clock.get();
            body();
            if (clock)
                clock->Leave();
            enrolledIn = nullptr;
        });
    } catch (const std::system_error& refusal) {
        // The clock must not wait for a thread that never runs.
        if (clock)
            clock->Leave();
        std::lock_guard lock(refusedMutex);
        refusedThread = "the system refused a thread: " + refusal.code().message();
        throw;
    }
}

void ForgetRefusedThreads() {
    std::lock_guard lock(refusedMutex);
    refusedThread.clear();
}

std::string RefusedThreadProblem() {
    std::lock_guard lock(refusedMutex);
    return refusedThread;
}

} // namespace platform
