/*
 * Rasterises the ball at icon sizes. It calls ShadeSphere for each pixel with its coordinates and
 * the size, keeps the sample's colour and turns its coverage into alpha. Rows are stored top
 * first, as RgbaImage expects.
 */
#include "icon.h"

#include "ball.h"

#include <cmath>

namespace artgen {

namespace {

RgbaImage IconOfSize(int size) {
    RgbaImage image;
    image.size = size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            SphereSample sample =
                ShadeSphere(static_cast<float>(x), static_cast<float>(y), static_cast<float>(size));
            Rgb8 colour = ToRgb8(sample.colour);
            auto alpha = static_cast<uint8_t>(std::lround(sample.coverage * 255.0f));
            image.pixels.push_back({colour.r, colour.g, colour.b, alpha});
        }
    }
    return image;
}

} // namespace

std::vector<RgbaImage> MakeIconImages() {
    // The 32-pixel image comes first in the directory.
    return {IconOfSize(32), IconOfSize(16)};
}

} // namespace artgen
