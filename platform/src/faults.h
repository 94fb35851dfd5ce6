// The platform side of fault injection: every call that a test may make fail asks here first.
#pragma once

namespace platform {

// Counts the call and tells whether a test has armed it to fail now.
bool CallFails(const char* call);

} // namespace platform
