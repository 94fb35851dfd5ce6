/*
 * Converts a captured RGB565 frame into a packed 8-bit RGB image, pixel by pixel, for the image
 * writer.
 */
#include "rgb_image.h"

RgbImage RgbFromRgb565(const std::uint16_t* pixels, int width, int height, int pitch) {
    RgbImage image;
    image.width = width;
    image.height = height;
    image.pixels.resize(static_cast<std::size_t>(width) * height * 3);
    std::uint8_t* out = image.pixels.data();
    for (int y = 0; y < height; ++y) {
        // Rows start `pitch` pixels apart, which may be more than `width`; only the first `width`
        // pixels of each row are read.
        const std::uint16_t* row = pixels + static_cast<std::size_t>(y) * pitch;
        for (int x = 0; x < width; ++x) {
            const Rgb<unsigned> rgb = ExpandRgb565(unsigned{row[x]});
            *out++ = static_cast<std::uint8_t>(rgb.r);
            *out++ = static_cast<std::uint8_t>(rgb.g);
            *out++ = static_cast<std::uint8_t>(rgb.b);
        }
    }
    return image;
}
