// Thread priorities, as far as the system allows the program: on Linux through the scheduler;
// the Windows build of the stand-in (the recorder's, on a virtual clock) keeps them.
#pragma once

#include <pthread.h>
#include <sys/types.h>

namespace platform {

// The calling thread's id, as the system numbers threads.
pid_t CurrentThreadId();

// Time-critical: real time (first-in first-out, else round-robin) at the lowest real-time
// priority, above every ordinary thread, where the system allows it; else the lowest nice value it
// allows; else nothing. Never fails. When it falls short of real time and `report` is set, says
// so on standard error, once in the process.
void RaiseToTimeCritical(pthread_t thread, pid_t threadId, bool report);

// Back to the ordinary policy at nice 0.
void ReturnToNormalPriority(pthread_t thread, pid_t threadId);

} // namespace platform
