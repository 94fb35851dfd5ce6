// What tests may look at of the program's window classes and windows.
#include "platform/testing/window_details.h"

#include "windowing.h"

namespace platform::testing {

std::optional<WNDCLASSEXA> RegisteredClass(LPCSTR className) {
    return FindClassSettings(className);
}

std::optional<WindowCreation> WindowDetails(HWND window) {
    return FindWindowCreation(window);
}

} // namespace platform::testing
