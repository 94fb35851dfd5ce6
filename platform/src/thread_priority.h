// Thread priorities on Linux, as far as the system allows a program without privileges.
#pragma once

#include <pthread.h>
#include <sys/types.h>

namespace platform {

// Time-critical: the lowest real-time priority (above every ordinary thread) where the limits
// allow one, else the lowest nice value they allow, else nothing. Never fails.
void RaiseToTimeCritical(pthread_t thread, pid_t threadId);

// Back to the ordinary policy at nice 0.
void ReturnToNormalPriority(pthread_t thread, pid_t threadId);

} // namespace platform
