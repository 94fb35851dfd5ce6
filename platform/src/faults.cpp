/*
 * Defines the hook that CallFails loads; it stays null until a test sets it.
 */
#include "faults.h"

namespace platform {

std::atomic<CallFaultHook> callFaultHook{nullptr};

} // namespace platform
