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

void Present(const platform::Frame& frame) {
    if (screen.capture)
        screen.capture(frame);
}

void SetCursorVisible(bool visible) {
    screen.cursorVisible = visible;
}
void Start() {
    screen.cursorVisible = true;
}

const platform::Backend headless = {
    .name = "headless",
    .DisplayAvailable = DisplayAvailable,
    .SetDisplayMode = SetDisplayMode,
    .Present = Present,
    .SetCursorVisible = SetCursorVisible,
    .Start = Start,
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
