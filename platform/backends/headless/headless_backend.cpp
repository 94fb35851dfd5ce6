// The headless backend: a screen that exists only as the frames handed to a capture.
#include "headless_backend.h"

namespace {

struct HeadlessScreen {
    platform::FrameCapture capture;
    bool cursorVisible = true;
};

HeadlessScreen screen;

bool DisplayAvailable(std::string&) {
    return true;
}
bool SetDisplayMode(int, int, int) {
    return true;
}
void RestoreDisplayMode() {}

void Present(const platform::Frame& frame) {
    if (screen.capture)
        screen.capture(frame);
}

void SetCursorVisible(bool visible) {
    screen.cursorVisible = visible;
}
void PumpInput() {}
void Start() {
    screen.cursorVisible = true;
}
void Stop() {}
void OpenWindow(HWND, const char*, int, int) {}
void CloseWindow(HWND) {}

const platform::Backend headless = {
    "headless", DisplayAvailable, SetDisplayMode, RestoreDisplayMode,
    Present,    SetCursorVisible, PumpInput,      Start,
    Stop,       OpenWindow,       CloseWindow,
};

} // namespace

namespace platform {

const Backend& HeadlessBackend() {
    return headless;
}

void SetHeadlessCapture(FrameCapture capture) {
    screen.capture = std::move(capture);
}

bool HeadlessCursorVisible() {
    return screen.cursorVisible;
}

} // namespace platform
