// The platform's side of the clock: what GetTickCount, Sleep and thread creation build on.
#pragma once

#include <cstdint>
#include <functional>
#include <thread>

namespace platform {

// Whether a virtual clock is in use rather than real time.
bool ClockIsVirtual();

// Milliseconds; GetTickCount is the low 32 bits. Never waits.
std::uint64_t ClockNow();

void ClockSleep(std::uint32_t milliseconds);

// Waits until the next millisecond: on the virtual clock as a thread the clock knows of, on the
// real clock by sleeping, so that a loop that polls the time gives the processor up meanwhile.
void ClockWaitForNextTick();

// Runs `wait`, a wait for another thread, as time the virtual clock need not wait for.
void ClockWaitElsewhere(const std::function<void()>& wait);

// Starts a thread that the virtual clock (if in use) knows of from before it starts until it
// ends, so the clock cannot run ahead of it. Throws std::system_error when the system refuses.
std::thread StartClockedThread(std::function<void()> body);

// Forgets the threads the system refused (RefusedThreadProblem), as a headless run starts.
void ForgetRefusedThreads();

} // namespace platform
