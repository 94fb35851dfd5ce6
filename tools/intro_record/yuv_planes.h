// A frame as YUV 4:2:0 planes (BT.601 limited range), the form the video stream carries.
#pragma once

#include "platform/frame.h"

#include <cstdint>
#include <vector>

struct YuvPlanes {
    std::vector<std::uint8_t> y; // width * height
    std::vector<std::uint8_t> u; // (width / 2) * (height / 2), one per 2 x 2 block of pixels
    std::vector<std::uint8_t> v;
    // The RGB565 pixels the planes hold, row after row, so that the next frame of the same size
    // converts only what differs from them.
    std::vector<std::uint16_t> source;
    int width = 0;
    int height = 0;
};

// Converts RGB565 pixels straight into `planes`, whose buffers are kept from frame to frame: a
// frame of the size of the last converts only the pixels that changed.
void ConvertToYuv420(const platform::Frame& frame, YuvPlanes& planes);
