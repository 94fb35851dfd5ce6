// One presented picture, as the display layer hands it to the screen (or to a capture).
#pragma once

#include <cstdint>

namespace platform {

// RGB565 pixels, row after row, `pitch` pixels apart.
struct Frame {
    const std::uint16_t* pixels;
    int width;
    int height;
    int pitch;
};

} // namespace platform
