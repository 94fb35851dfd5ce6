// Lets a test see how the program registered its window class and created its windows.
#pragma once

#include "platform/win32.h"

#include <optional>
#include <string>

namespace platform::testing {

// The settings a class was registered with; lpszClassName points at the platform's own copy.
std::optional<WNDCLASSEXA> RegisteredClass(LPCSTR className);

struct CreatedWindow {
    DWORD exStyle;
    std::string className;
    std::string title;
    DWORD style;
    RECT frame; // screen position and size
};

// What CreateWindowExA was asked for, while the window lives.
std::optional<CreatedWindow> WindowDetails(HWND window);

} // namespace platform::testing
