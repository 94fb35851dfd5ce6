// RegisterClassExA and the table of registered window classes.
#include "faults.h"
#include "windowing.h"

#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct WindowClass {
    std::string name;
    ATOM atom;
    WNDCLASSEXA settings;
};

std::mutex classesMutex;
std::vector<WindowClass> classes;
ATOM nextAtom = 0xC000; // where Windows numbers the atoms of registered classes

// Class names compare without regard to case; a name below 0x10000 is an atom.
const WindowClass* FindClass(LPCSTR name) {
    for (const WindowClass& windowClass : classes) {
        bool matches = IS_INTRESOURCE(name)
                           ? windowClass.atom == reinterpret_cast<std::uintptr_t>(name)
                           : strcasecmp(windowClass.name.c_str(), name) == 0;
        if (matches)
            return &windowClass;
    }
    return nullptr;
}

// The settings of a registered class, copied under the lock; the name points at our copy.
std::optional<WNDCLASSEXA> ClassSettings(LPCSTR name) {
    if (name == nullptr)
        return std::nullopt;
    std::lock_guard lock(classesMutex);
    const WindowClass* found = FindClass(name);
    if (found == nullptr)
        return std::nullopt;
    WNDCLASSEXA settings = found->settings;
    settings.lpszClassName = found->name.c_str();
    return settings;
}

} // namespace

namespace platform {

WNDPROC FindClassProcedure(LPCSTR className) {
    auto settings = ClassSettings(className);
    return settings ? settings->lpfnWndProc : nullptr;
}

HICON FindClassIcon(LPCSTR className) {
    auto settings = ClassSettings(className);
    return settings ? settings->hIcon : nullptr;
}

std::optional<WNDCLASSEXA> FindClassSettings(LPCSTR className) {
    return ClassSettings(className);
}

void ForgetWindowClasses() {
    std::lock_guard lock(classesMutex);
    classes.clear();
}

} // namespace platform

ATOM WINAPI RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (platform::CallFails("RegisterClassExA"))
        return 0;
    if (windowClass == nullptr || windowClass->cbSize != sizeof(WNDCLASSEXA) ||
        windowClass->lpfnWndProc == nullptr || windowClass->lpszClassName == nullptr ||
        IS_INTRESOURCE(windowClass->lpszClassName) || windowClass->lpszClassName[0] == '\0')
        return 0;
    std::lock_guard lock(classesMutex);
    if (FindClass(windowClass->lpszClassName) != nullptr)
        return 0; // already registered
    ATOM atom = nextAtom++;
    classes.push_back({windowClass->lpszClassName, atom, *windowClass});
    return atom;
}
