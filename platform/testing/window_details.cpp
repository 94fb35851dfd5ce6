// What tests may look at of the program's window classes and windows.
#include "platform/testing/window_details.h"

#include "windowing.h"

namespace platform::testing {

std::optional<WNDCLASSEXA> RegisteredClass(LPCSTR className) {
    return FindClassSettings(className);
}

std::optional<CreatedWindow> WindowDetails(HWND window) {
    auto creation = FindWindowCreation(window);
    if (!creation)
        return std::nullopt;
    return CreatedWindow{creation->exStyle, creation->className, creation->title, creation->style,
                         creation->frame};
}

} // namespace platform::testing
