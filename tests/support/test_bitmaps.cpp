#include "test_bitmaps.h"

namespace testsupport {

namespace {

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

} // namespace

std::vector<std::uint8_t> PackedDib24(int width, int height,
                                      const std::vector<std::uint32_t>& pixels) {
    std::vector<std::uint8_t> bytes;
    Put32(bytes, 40);
    Put32(bytes, static_cast<std::uint32_t>(width));
    Put32(bytes, static_cast<std::uint32_t>(height));
    Put16(bytes, 1);
    Put16(bytes, 24);
    for (int i = 0; i < 6; ++i)
        Put32(bytes, 0);
    const int stride = (width * 3 + 3) / 4 * 4;
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t colour = pixels[static_cast<std::size_t>(y) * width + x];
            bytes.push_back(static_cast<std::uint8_t>(colour));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 8));
            bytes.push_back(static_cast<std::uint8_t>(colour >> 16));
        }
        bytes.insert(bytes.end(), stride - width * 3, 0);
    }
    return bytes;
}

std::vector<std::uint8_t> BmpFile(const std::vector<std::uint8_t>& packedDib) {
    std::vector<std::uint8_t> file = {'B', 'M'};
    Put32(file, static_cast<std::uint32_t>(14 + packedDib.size()));
    Put32(file, 0);
    Put32(file, 14 + 40);
    file.insert(file.end(), packedDib.begin(), packedDib.end());
    return file;
}

} // namespace testsupport
