// What a backend (SDL2, headless) does for the platform layer: the screen, input and cursor.
// Each backend is one file whose functions are internal and which hands the layer one table.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// One presented picture: RGB565 pixels, row after row, `pitch` pixels apart.
struct Frame {
    const std::uint16_t* pixels;
    int width;
    int height;
    int pitch;
};

struct Backend {
    const char* name;
    // Whether a screen can be opened at all; when not, `why` says why in one line.
    bool (*DisplayAvailable)(std::string& why);
    // Takes the screen over at width x height (the picture is scaled to it, aspect kept).
    bool (*SetDisplayMode)(int width, int height, int bitsPerPixel);
    // Gives the screen back.
    void (*RestoreDisplayMode)();
    // Shows a frame: the flipped front buffer.
    void (*Present)(const Frame& frame);
    // Shows or hides the mouse cursor over the program's window.
    void (*SetCursorVisible)(bool visible);
    // Turns waiting input (keys, the close button) into window messages.
    void (*PumpInput)();
};

// The backend in use. The process entry picks SDL2; tests and the recorder pick headless.
const Backend& CurrentBackend();
void UseBackend(const Backend& backend);

} // namespace platform
