#include "faults.h"

#include "platform/testing/faults.h"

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

} // namespace

namespace platform {

bool CallFails(const char* call) {
    std::lock_guard lock(faultsMutex);
    CallFaults& entry = faults[call];
    ++entry.calls;
    return entry.failAlways || entry.calls == entry.failAt;
}

} // namespace platform

namespace platform::testing {

void FailCall(const std::string& call, int nth) {
    std::lock_guard lock(faultsMutex);
    CallFaults& entry = faults[call];
    entry.failAt = entry.calls + nth;
    entry.failAlways = false;
}

void FailEveryCall(const std::string& call) {
    std::lock_guard lock(faultsMutex);
    faults[call].failAlways = true;
}

void ClearFaults() {
    std::lock_guard lock(faultsMutex);
    faults.clear();
}

int CallCount(const std::string& call) {
    std::lock_guard lock(faultsMutex);
    auto found = faults.find(call);
    return found == faults.end() ? 0 : found->second.calls;
}

} // namespace platform::testing
