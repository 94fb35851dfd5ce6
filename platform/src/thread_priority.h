// Thread priorities, as far as the system allows a program without privileges: on Linux through
// the scheduler; the Windows build of the stand-in (the recorder's, on a virtual clock) keeps them.
#pragma once

#include <pthread.h>
#include <sys/types.h>

namespace platform {

// The calling thread's id, as the system numbers threads.
pid_t CurrentThreadId();

// Time-critical: the lowest real-time priority (above every ordinary thread) where the limits
// allow one, else the lowest nice value they allow, else nothing. Never fails.
void RaiseToTimeCritical(pthread_t thread, pid_t threadId);

// Back to the ordinary policy at nice 0.
void ReturnToNormalPriority(pthread_t thread, pid_t threadId);

} // namespace platform
