// What a backend (SDL2, headless) does for the platform layer: the screen, input and cursor.
// Each backend is one file whose functions are internal and which hands the layer one table,
// filled by name; the entries it has nothing to do for are left out.
#pragma once

#include "platform/frame.h"
#include "platform/win32.h"

#include <string>

namespace platform {

struct Backend {
    const char* name = nullptr;
    // Whether a screen can be opened at all; when not, `why` says why in one line.
    bool (*DisplayAvailable)(std::string& why) = nullptr;
    // Takes the screen over at width x height (the picture is scaled to it, aspect kept).
    bool (*SetDisplayMode)(int width, int height, int bitsPerPixel) = nullptr;
    // Gives the screen back.
    void (*RestoreDisplayMode)() = nullptr;
    // Shows a frame: the flipped front buffer.
    void (*Present)(const Frame& frame) = nullptr;
    // Shows or hides the mouse cursor over the program's window.
    void (*SetCursorVisible)(bool visible) = nullptr;
    // Turns waiting input (keys, the close button) into window messages.
    void (*PumpInput)() = nullptr;
    // Opens what the backend needs before WinMain runs, and closes it after.
    void (*Start)() = nullptr;
    void (*Stop)() = nullptr;
    // A visible window was created or destroyed: the backend shows it on the screen, if any.
    void (*OpenWindow)(HWND window, const char* title, int width, int height) = nullptr;
    void (*CloseWindow)(HWND window) = nullptr;
};

// The backend in use, with every entry set. The process entry picks SDL2; tests and the recorder
// pick headless. Until one is picked there is no display.
const Backend& CurrentBackend();
// Fills the entries the backend leaves out with ones that do nothing (DisplayAvailable and
// SetDisplayMode fail) and makes it the backend in use.
void UseBackend(const Backend& backend);

} // namespace platform
