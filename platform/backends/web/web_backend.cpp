// The browser backend: the program runs on a worker; each call that touches the page runs on
// the page's main thread (web_page_side.js), which reads the frame straight from the shared
// memory. Keys come the other way: the page posts them to the program's window.
#include "web_backend.h"

#include <emscripten/emscripten.h>
#include <emscripten/threading.h>

#include <atomic>

namespace {

// The program's window, which receives the keys. Written by the program's thread, read by the
// page's.
std::atomic<HWND> owner{nullptr};

bool DisplayAvailable(std::string& why) {
    if (MAIN_THREAD_EM_ASM_INT({ return Module.webPage.hasCanvas() ? 1 : 0; }) != 0)
        return true;
    why = "the page has no canvas";
    return false;
}

bool SetDisplayMode(int width, int height, int) {
    if (width <= 0 || height <= 0)
        return false;
    MAIN_THREAD_EM_ASM({ Module.webPage.setMode($0, $1); }, width, height);
    return true;
}

void RestoreDisplayMode() {
    MAIN_THREAD_EM_ASM({ Module.webPage.restoreMode(); });
}

// Waits for the page to draw the frame, so that the program may draw the next one over it.
void Present(const platform::Frame& frame) {
    MAIN_THREAD_EM_ASM({ Module.webPage.present($0, $1, $2, $3); }, frame.pixels, frame.width,
                       frame.height, frame.pitch);
}

void SetCursorVisible(bool visible) {
    MAIN_THREAD_EM_ASM({ Module.webPage.showCursor($0 != 0); }, visible ? 1 : 0);
}

void OpenWindow(HWND window, const char*, int, int) {
    HWND none = nullptr;
    owner.compare_exchange_strong(none, window);
}

void CloseWindow(HWND window) {
    owner.compare_exchange_strong(window, nullptr);
}

// No PumpInput: the page posts keys as they come.
const platform::Backend web = {
    .name = "web",
    .DisplayAvailable = DisplayAvailable,
    .SetDisplayMode = SetDisplayMode,
    .RestoreDisplayMode = RestoreDisplayMode,
    .Present = Present,
    .SetCursorVisible = SetCursorVisible,
    .OpenWindow = OpenWindow,
    .CloseWindow = CloseWindow,
};

} // namespace

// Called by the page for each keydown and keyup: the browser's keyCode is the Windows
// virtual-key code. lParam as Windows builds it: repeat count 1; bit 30 the key's previous
// state; bit 31 a release.
extern "C" EMSCRIPTEN_KEEPALIVE void WebKeyEvent(int virtualKey, int released, int repeated) {
    HWND window = owner.load();
    if (window == nullptr || virtualKey <= 0 || virtualKey > 0xFE)
        return;
    bool wasDown = released != 0 || repeated != 0;
    LPARAM lParam = 1 | (wasDown ? LPARAM{1} << 30 : 0) | (released != 0 ? LPARAM{1} << 31 : 0);
    PostMessageA(window, released != 0 ? WM_KEYUP : WM_KEYDOWN, static_cast<WPARAM>(virtualKey),
                 lParam);
}

namespace platform {

const Backend& WebBackend() {
    return web;
}

} // namespace platform
