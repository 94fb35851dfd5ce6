// The mouse cursor: ShowCursor's display count and the standard arrow.
#include "platform/backend.h"
#include "windowing.h"

#include <atomic>

namespace {

// As on Windows, the cursor shows while the count is 0 or more; it starts at 0.
std::atomic<int> displayCount = 0;

const char arrowCursor = 0; // its address is the arrow's handle

} // namespace

namespace platform {

void ResetCursor() {
    displayCount = 0;
}

} // namespace platform

int WINAPI ShowCursor(BOOL show) {
    int count = displayCount += show ? 1 : -1;
    bool crossed = show ? count == 0 : count == -1;
    if (crossed)
        platform::CurrentBackend().SetCursorVisible(count >= 0);
    return count;
}

// Only the standard arrow exists; the program has no cursor resources.
HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (instance != nullptr || name != IDC_ARROW)
        return nullptr;
    return reinterpret_cast<HCURSOR>(const_cast<char*>(&arrowCursor));
}
