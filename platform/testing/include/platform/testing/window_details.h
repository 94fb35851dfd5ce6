// Lets a test see how the program registered its window class and created its windows.
#pragma once

#include "platform/win32.h"
#include "platform/window_creation.h"

#include <optional>

namespace platform::testing {

// The settings a class was registered with; lpszClassName points at the platform's own copy.
std::optional<WNDCLASSEXA> RegisteredClass(LPCSTR className);

// What CreateWindowExA was asked for, while the window lives.
std::optional<WindowCreation> WindowDetails(HWND window);

} // namespace platform::testing
