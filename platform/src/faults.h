// The platform side of fault injection: every call that a test may make fail asks here first.
// Only the test library (platform_testing) sets the hook; in a program it stays empty, and the
// question costs one relaxed load.
#pragma once

#include <atomic>

namespace platform {

// Counts the call and tells whether a test has armed it to fail now.
using CallFaultHook = bool (*)(const char* call);
extern std::atomic<CallFaultHook> callFaultHook;

inline bool CallFails(const char* call) {
    const CallFaultHook hook = callFaultHook.load(std::memory_order_relaxed);
    return hook != nullptr && hook(call);
}

} // namespace platform
