// GetTickCount and Sleep, both on the platform's one clock.
#include "clock.h"
#include "platform/win32.h"
#include "windowing.h"

// The frame loop never sleeps: the tick it reads just after finding no posted message is where
// it waits for time to pass, until the next millisecond, when input is looked for again.
DWORD WINAPI GetTickCount() {
    if (platform::ConsumeEmptyPeek())
        platform::ClockWaitForNextTick();
    return static_cast<DWORD>(platform::ClockNow());
}

void WINAPI Sleep(DWORD milliseconds) {
    platform::ClockSleep(milliseconds);
}
