#include "y4m_writer.h"

#include <string>
#include <vector>

namespace {

struct Planes {
    std::vector<std::uint8_t> y, u, v;
};

std::uint8_t Clamp(int value) {
    return static_cast<std::uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

// BT.601 limited range in integer arithmetic, so every machine gives the same bytes.
std::uint8_t Luma(int r, int g, int b) { return Clamp(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16); }
std::uint8_t BlueDifference(int r, int g, int b) {
    return Clamp(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}
std::uint8_t RedDifference(int r, int g, int b) {
    return Clamp(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

// Chroma is taken from the average of each 2 x 2 block (the frame sizes here are even).
Planes ToYuv420(const RgbImage& image) {
    int w = image.width, h = image.height;
    Planes planes;
    planes.y.resize(static_cast<std::size_t>(w) * h);
    planes.u.resize(static_cast<std::size_t>(w / 2) * (h / 2));
    planes.v.resize(planes.u.size());
    auto at = [&](int x, int y, int c) { return int{image.pixels[(static_cast<std::size_t>(y) * w + x) * 3 + c]}; };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            planes.y[static_cast<std::size_t>(y) * w + x] = Luma(at(x, y, 0), at(x, y, 1), at(x, y, 2));
    for (int y = 0; y + 1 < h; y += 2) {
        for (int x = 0; x + 1 < w; x += 2) {
            int sum[3] = {};
            for (int c = 0; c < 3; ++c)
                sum[c] = (at(x, y, c) + at(x + 1, y, c) + at(x, y + 1, c) + at(x + 1, y + 1, c) + 2) / 4;
            std::size_t index = static_cast<std::size_t>(y / 2) * (w / 2) + x / 2;
            planes.u[index] = BlueDifference(sum[0], sum[1], sum[2]);
            planes.v[index] = RedDifference(sum[0], sum[1], sum[2]);
        }
    }
    return planes;
}

} // namespace

bool Y4mWriter::WriteFrame(const RgbImage& image, std::string& error) {
    if (!headerWritten) {
        std::string header = "YUV4MPEG2 W" + std::to_string(image.width) + " H" +
                             std::to_string(image.height) + " F" + std::to_string(rateNumerator) +
                             ":" + std::to_string(rateDenominator) + " Ip A1:1 C420jpeg\n";
        if (!file.Write(header.data(), header.size(), error))
            return false;
        headerWritten = true;
    }
    Planes planes = ToYuv420(image);
    static const char frameHeader[] = "FRAME\n";
    if (!file.Write(frameHeader, sizeof frameHeader - 1, error))
        return false;
    for (const auto* plane : {&planes.y, &planes.u, &planes.v})
        if (!file.Write(plane->data(), plane->size(), error))
            return false;
    return true;
}
