#include "yuv_planes.h"

#include "rgb_image.h"

#include <array>

namespace {

std::uint8_t Clamp(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// BT.601 limited range in integer arithmetic, so every machine gives the same bytes.
std::uint8_t Luma(Rgb c) {
    return Clamp(((66 * c.r + 129 * c.g + 25 * c.b + 128) >> 8) + 16);
}
std::uint8_t BlueDifference(Rgb c) {
    return Clamp(((-38 * c.r - 74 * c.g + 112 * c.b + 128) >> 8) + 128);
}
std::uint8_t RedDifference(Rgb c) {
    return Clamp(((112 * c.r - 94 * c.g - 18 * c.b + 128) >> 8) + 128);
}

// An 8-bit channel in each 10 bits, so that four pixels add up channel by channel in one sum.
std::uint32_t Pack(Rgb c) {
    return static_cast<std::uint32_t>(c.r | c.g << 10 | c.b << 20);
}

// The rounded average of four pixels whose packed channels `sum` holds.
Rgb AverageOfFour(std::uint32_t sum) {
    return {static_cast<int>((sum & 0x3FF) + 2) / 4, static_cast<int>((sum >> 10 & 0x3FF) + 2) / 4,
            static_cast<int>((sum >> 20) + 2) / 4};
}

// What every RGB565 value converts to, worked out once: a frame has 300,000 pixels.
struct ConversionTables {
    std::array<std::uint8_t, 65536> luma;
    std::array<std::uint32_t, 65536> packed;

    ConversionTables() {
        for (unsigned pixel = 0; pixel < 65536; ++pixel) {
            Rgb c = ExpandRgb565(static_cast<std::uint16_t>(pixel));
            luma[pixel] = Luma(c);
            packed[pixel] = Pack(c);
        }
    }
};

const ConversionTables& Tables() {
    static const ConversionTables tables;
    return tables;
}

} // namespace

// Chroma is taken from the average of each 2 x 2 block (the frame sizes here are even).
void ConvertToYuv420(const platform::Frame& frame, YuvPlanes& planes) {
    const ConversionTables& tables = Tables();
    const int w = frame.width, h = frame.height;
    planes.y.resize(static_cast<std::size_t>(w) * h);
    planes.u.resize(static_cast<std::size_t>(w / 2) * (h / 2));
    planes.v.resize(planes.u.size());
    auto row = [&](int y) { return frame.pixels + static_cast<std::size_t>(y) * frame.pitch; };
    std::uint8_t* luma = planes.y.data();
    for (int y = 0; y < h; ++y) {
        const std::uint16_t* pixels = row(y);
        for (int x = 0; x < w; ++x)
            *luma++ = tables.luma[pixels[x]];
    }
    std::uint8_t* u = planes.u.data();
    std::uint8_t* v = planes.v.data();
    for (int y = 0; y + 1 < h; y += 2) {
        const std::uint16_t* top = row(y);
        const std::uint16_t* bottom = row(y + 1);
        for (int x = 0; x + 1 < w; x += 2) {
            Rgb block = AverageOfFour(tables.packed[top[x]] + tables.packed[top[x + 1]] +
                                      tables.packed[bottom[x]] + tables.packed[bottom[x + 1]]);
            *u++ = BlueDifference(block);
            *v++ = RedDifference(block);
        }
    }
}
