// The headless backend: a screen that exists only as the frames handed to a capture.
#include "platform/headless_backend.h"

namespace {

struct HeadlessScreen {
    platform::FrameCapture capture;
    int framesLeft = 0;   // until the run ends; 0: no end set
    HWND owner = nullptr; // the program's window, which receives the Esc that ends a run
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
    if (screen.framesLeft > 0 && --screen.framesLeft == 0)
        platform::EndHeadlessRun();
}

void SetCursorVisible(bool visible) {
    screen.cursorVisible = visible;
}
void Start() {
    screen.cursorVisible = true;
    screen.owner = nullptr;
}
void OpenWindow(HWND window, const char*, int, int) {
    screen.owner = window;
}
void CloseWindow(HWND window) {
    if (window == screen.owner)
        screen.owner = nullptr;
}

const platform::Backend headless = {
    .name = "headless",
    .DisplayAvailable = DisplayAvailable,
    .SetDisplayMode = SetDisplayMode,
    .Present = Present,
    .SetCursorVisible = SetCursorVisible,
    .Start = Start,
    .OpenWindow = OpenWindow,
    .CloseWindow = CloseWindow,
};

} // namespace

namespace platform {

const Backend& HeadlessBackend() {
    return headless;
}

void SetHeadlessCapture(FrameCapture capture, int frames) {
    screen.capture = std::move(capture);
    screen.framesLeft = frames;
}

void EndHeadlessRun() {
    PostMessageA(screen.owner, WM_KEYDOWN, VK_ESCAPE, 0);
}

bool HeadlessCursorVisible() {
    return screen.cursorVisible;
}

} // namespace platform
