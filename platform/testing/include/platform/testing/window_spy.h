// Lets a test see which messages a window procedure passed on to DefWindowProcA.
#pragma once

#include "platform/win32.h"

#include <functional>

namespace platform::testing {

using DefWindowProcSpy = std::function<void(HWND, UINT, WPARAM, LPARAM)>;

// Called with every message DefWindowProcA receives, before it handles it; an empty spy stops.
void SpyOnDefWindowProc(DefWindowProcSpy spy);

} // namespace platform::testing
