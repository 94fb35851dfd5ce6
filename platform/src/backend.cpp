#include "platform/backend.h"

namespace {

// Until a backend is chosen there is no screen and no input.
bool NoDisplay(std::string& why) {
    why = "no display backend was started";
    return false;
}
bool NoMode(int, int, int) {
    return false;
}
void Nothing() {}
void NoPresent(const platform::Frame&) {}
void NoCursor(bool) {}
void NoWindow(HWND, const char*, int, int) {}
void NoWindowToClose(HWND) {}

const platform::Backend noBackend = {
    "none",  NoDisplay, NoMode,  Nothing,  NoPresent,       NoCursor,
    Nothing, Nothing,   Nothing, NoWindow, NoWindowToClose,
};

const platform::Backend* current = &noBackend;

} // namespace

namespace platform {

const Backend& CurrentBackend() {
    return *current;
}

void UseBackend(const Backend& backend) {
    current = &backend;
}

} // namespace platform
