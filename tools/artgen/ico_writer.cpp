#include "tools/artgen/ico_writer.h"

namespace artgen {

namespace {

constexpr uint32_t DirectorySize = 6;
constexpr uint32_t EntrySize = 16;
constexpr uint32_t InfoHeaderSize = 40;

uint32_t MaskStride(int size) {
    return ((static_cast<uint32_t>(size) + 31) / 32) * 4;
}

uint32_t ImageBytes(const RgbaImage& image) {
    const uint32_t size = static_cast<uint32_t>(image.size);
    return InfoHeaderSize + size * size * 4 + MaskStride(image.size) * size;
}

void PutImage(Bytes& out, const RgbaImage& image) {
    const uint32_t size = static_cast<uint32_t>(image.size);
    PutU32(out, InfoHeaderSize);
    PutU32(out, size);
    PutU32(out, size * 2); // colour rows and mask rows
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, 0);
    PutU32(out, size * size * 4 + MaskStride(image.size) * size);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    PutU32(out, 0);
    for (int y = image.size - 1; y >= 0; --y) {
        for (int x = 0; x < image.size; ++x) {
            const auto& p = image.pixels[static_cast<size_t>(y) * image.size + x];
            PutU8(out, p[2]);
            PutU8(out, p[1]);
            PutU8(out, p[0]);
            PutU8(out, p[3]);
        }
    }
    // AND mask: a set bit marks a transparent pixel.
    for (int y = image.size - 1; y >= 0; --y) {
        Bytes row(MaskStride(image.size), 0);
        for (int x = 0; x < image.size; ++x) {
            if (image.pixels[static_cast<size_t>(y) * image.size + x][3] == 0)
                row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
}

} // namespace

Bytes EncodeIco(const std::vector<RgbaImage>& images) {
    Bytes out;
    PutU16(out, 0);
    PutU16(out, 1); // icon
    PutU16(out, static_cast<uint32_t>(images.size()));
    uint32_t offset = DirectorySize + EntrySize * static_cast<uint32_t>(images.size());
    for (const RgbaImage& image : images) {
        PutU8(out, image.size < 256 ? static_cast<uint32_t>(image.size) : 0);
        PutU8(out, image.size < 256 ? static_cast<uint32_t>(image.size) : 0);
        PutU8(out, 0); // no colour table
        PutU8(out, 0);
        PutU16(out, 1);  // planes
        PutU16(out, 32); // bits per pixel
        PutU32(out, ImageBytes(image));
        PutU32(out, offset);
        offset += ImageBytes(image);
    }
    for (const RgbaImage& image : images)
        PutImage(out, image);
    return out;
}

} // namespace artgen
