// What a program asked CreateWindowExA for: the platform keeps it while the window lives, and
// tests look at it.
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform {

struct WindowCreation {
    DWORD exStyle;
    std::string className;
    std::string title;
    DWORD style;
    RECT frame; // screen position and size
};

} // namespace platform
