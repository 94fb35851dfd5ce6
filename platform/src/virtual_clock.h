// A clock that moves only when every thread it knows of waits on it.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class VirtualClock {
  public:
    explicit VirtualClock(std::uint64_t start) : now(start) {}

    std::uint64_t Now();

    // Counts one more thread that the clock waits for; it counts as running until it waits.
    void Enrol();
    // An enrolled thread ends: the clock no longer waits for it.
    void Leave();

    // An enrolled thread blocks on something other than the clock (another thread's end); the
    // clock does not wait for it until it runs again.
    void BlockElsewhere();
    void RunAgain();

    // Blocks until the clock reaches `time`. A waiting thread that is not enrolled is known to
    // the clock only while it waits.
    void WaitUntil(std::uint64_t time, bool enrolled);

  private:
    using Wakeup = std::shared_ptr<std::condition_variable>;

    // Moves to the earliest wake time once no enrolled thread runs, then releases `lock` and
    // wakes the threads whose time has come. Woken after the release, a thread finds the lock
    // free instead of blocking on it until its waker lets go.
    void AdvanceIfAllWait(std::unique_lock<std::mutex>& lock);

    std::mutex mutex;
    std::uint64_t now;
    int running = 0; // enrolled threads that are not waiting
    // One per waiting thread: its wake time and what wakes it, so that a move of the clock
    // wakes only the threads whose time has come. The waker shares what wakes a thread, which
    // may return from its wait as soon as the lock is released.
    std::multimap<std::uint64_t, Wakeup> waiters;
};

} // namespace platform
