// The pixels of an icon, for a backend that shows the window's icon on its own screen.
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform {

struct IconPixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb; // rows from the top, 0xAARRGGBB
};

// The largest 32-bit image of an icon that LoadIconA took from the program's resources; false
// for a standard icon or an image in another form.
bool ReadIconPixels(HICON icon, IconPixels& pixels);

} // namespace platform
