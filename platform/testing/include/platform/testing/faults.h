// Fault injection for tests: make the n-th coming call of a platform function fail, so that
// every failure path of the system can be driven. Calls are named as in the Win32 API, with the
// interface for COM methods: "DirectDrawCreate", "IDirectDraw4::CreateSurface", ...
// Calls are counted from the first ClearFaults, FailCall or FailEveryCall of the process on;
// before that the platform's calls do not ask here at all, as in a program.
#pragma once

#include <string>

namespace platform::testing {

// The nth call of `call` from now on fails (1 = the next call). Replaces an earlier arming.
void FailCall(const std::string& call, int nth = 1);

// Every call of `call` from now on fails, until ClearFaults.
void FailEveryCall(const std::string& call);

// Disarms all faults and resets the call counts.
void ClearFaults();

// How many times `call` was made since the last ClearFaults.
int CallCount(const std::string& call);

} // namespace platform::testing
