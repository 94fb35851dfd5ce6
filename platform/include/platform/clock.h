// The one clock that GetTickCount and Sleep read: real time, or a virtual clock.
//
// The virtual clock advances only when every thread it knows of is waiting on it, and then to the
// earliest time one of them waits for. A thread waits on it in Sleep, and in the first
// GetTickCount after its PeekMessageA found no posted message, at most a WM_PAINT (the frame loop
// never sleeps; that reading is where it waits for the next millisecond). Runs on it are
// deterministic and as fast as the threads' own work allows.
#pragma once

#include "platform/win32/types.h"

namespace platform {

// Real time, as the program runs on a desktop (the default).
void UseRealClock();

// A virtual clock that starts at `startTick` and knows of the calling thread.
void UseVirtualClock(DWORD startTick = 0);

} // namespace platform
