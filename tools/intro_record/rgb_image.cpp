#include "rgb_image.h"

namespace {

std::uint8_t Expand5(unsigned value) { return static_cast<std::uint8_t>(value << 3 | value >> 2); }
std::uint8_t Expand6(unsigned value) { return static_cast<std::uint8_t>(value << 2 | value >> 4); }

} // namespace

RgbImage RgbFromRgb565(const std::uint16_t* pixels, int width, int height, int pitch) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            unsigned pixel = row[x];
            *out++ = Expand5(pixel >> 11);
            *out++ = Expand6(pixel >> 5 & 0x3F);
            *out++ = Expand5(pixel & 0x1F);
        }
    }
    return image;
}
