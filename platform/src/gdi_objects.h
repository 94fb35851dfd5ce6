// GDI's objects inside the platform layer: bitmaps (always device-independent, 0x00RRGGBB
// pixels, top row first) and device contexts (a memory DC holding a bitmap, or a surface's DC).
#pragma once

#include "platform/win32.h"

#include <cstdint>
#include <vector>

namespace platform::ddraw {
class Surface;
}

namespace platform::gdi {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB, row after row from the top
};

// A new bitmap object holding `image`.
HBITMAP CreateBitmapFromImage(Image image);

// The device context GetDC hands out for a surface, and its end at ReleaseDC.
HDC CreateSurfaceDC(ddraw::Surface& surface);
void DeleteSurfaceDC(HDC dc);

} // namespace platform::gdi
