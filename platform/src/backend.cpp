#include "platform/backend.h"

namespace {

// The backend with the entries it leaves out filled in: without them there is no display, no
// display mode can be set, and the others do nothing.
constexpr platform::Backend Completed(platform::Backend backend) {
    if (backend.DisplayAvailable == nullptr)
        backend.DisplayAvailable = [](std::string& why) {
            why = "no display backend";
            return false;
        };
    if (backend.SetDisplayMode == nullptr)
        backend.SetDisplayMode = [](int, int, int) { return false; };
    if (backend.RestoreDisplayMode == nullptr)
        backend.RestoreDisplayMode = [] {};
    if (backend.Present == nullptr)
        backend.Present = [](const platform::Frame&) {};
    if (backend.SetCursorVisible == nullptr)
        backend.SetCursorVisible = [](bool) {};
    if (backend.PumpInput == nullptr)
        backend.PumpInput = [] {};
    if (backend.Start == nullptr)
        backend.Start = [] {};
    if (backend.Stop == nullptr)
        backend.Stop = [] {};
    if (backend.OpenWindow == nullptr)
        backend.OpenWindow = [](HWND, const char*, int, int) {};
    if (backend.CloseWindow == nullptr)
        backend.CloseWindow = [](HWND) {};
    return backend;
}

// Until a backend is chosen there is no screen and no input.
platform::Backend current = Completed({.name = "none"});

} // namespace

namespace platform {

const Backend& CurrentBackend() {
    return current;
}

void UseBackend(const Backend& backend) {
    current = Completed(backend);
}

} // namespace platform
