#include "png_writer.h"

#include "platform/output_file.h"

#include <zlib.h>

#include <vector>

namespace {

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, const char type[4],
                 const std::vector<std::uint8_t>& data) {
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0, out.data() + typeAt, static_cast<uInt>(4 + data.size()));
    AppendBigEndian(out, static_cast<std::uint32_t>(crc));
}

std::vector<std::uint8_t> HeaderChunk(const RgbImage& image) {
    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(image.width));
    AppendBigEndian(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, truecolour, deflate, no filter, no interlace
    return header;
}

// Every row starts with filter type 0 (none).
std::vector<std::uint8_t> CompressedRows(const RgbImage& image) {
    std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> raw;
    raw.reserve((rowBytes + 1) * image.height);
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        auto row = image.pixels.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        raw.insert(raw.end(), row, row + static_cast<std::ptrdiff_t>(rowBytes));
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::uint8_t> packed(size);
    compress2(packed.data(), &size, raw.data(), static_cast<uLong>(raw.size()), 6);
    packed.resize(size);
    return packed;
}

} // namespace

bool WritePng(const std::string& path, const RgbImage& image, std::string& error) {
    static const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> file(std::begin(signature), std::end(signature));
    AppendChunk(file, "IHDR", HeaderChunk(image));
    AppendChunk(file, "IDAT", CompressedRows(image));
    AppendChunk(file, "IEND", {});

    platform::OutputFile out;
    if (!out.Open(path, error))
        return false;
    if (out.Write(file.data(), file.size(), error) && out.Close(error))
        return true;
    out.Discard();
    return false;
}
