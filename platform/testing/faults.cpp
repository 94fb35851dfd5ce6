// Fault injection for tests: the hook the platform's calls ask once a test arms a fault or
// counts calls.
#include "platform/testing/faults.h"

#include "faults.h"

#include <map>
#include <mutex>
#include <string>

namespace {

struct CallFaults {
    int calls = 0;
    int failAt = 0; // call number that fails; 0 = none
    bool failAlways = false;
};

std::mutex faultsMutex;
std::map<std::string, CallFaults, std::less<>> faults;

bool CountAndCheck(const char* call) {
    std::lock_guard lock(faultsMutex);
    CallFaults& entry = faults[call];
    ++entry.calls;
    return entry.failAlways || entry.calls == entry.failAt;
}

void WatchCalls() {
    platform::callFaultHook.store(CountAndCheck, std::memory_order_relaxed);
}

} // namespace

namespace platform::testing {

void FailCall(const std::string& call, int nth) {
    WatchCalls();
    std::lock_guard lock(faultsMutex);
    CallFaults& entry = faults[call];
    entry.failAt = entry.calls + nth;
    entry.failAlways = false;
}

void FailEveryCall(const std::string& call) {
    WatchCalls();
    std::lock_guard lock(faultsMutex);
    faults[call].failAlways = true;
}

void ClearFaults() {
    WatchCalls();
    std::lock_guard lock(faultsMutex);
    faults.clear();
}

int CallCount(const std::string& call) {
    std::lock_guard lock(faultsMutex);
    auto found = faults.find(call);
    return found == faults.end() ? 0 : found->second.calls;
}

} // namespace platform::testing
