/*
 * Builds an icon file in three parts: the directory header, one entry per image with the offset
 * its data will sit at, then the images. Each image is an info header, 32-bit bottom-up BGRA rows
 * and a 1-bit AND mask. ImageBytes must agree with what PutImage writes, since the offsets are
 * summed from it before any image is emitted.
 */
#include "ico_writer.h"

#include "format/bmp_layout.h"
#include "format/ico_layout.h"

namespace artgen {

namespace {

using format::bmp::InfoHeaderSize;

// Mask rows are padded to whole 32-bit words: 16 pixels need 2 bytes of bits but take 4, and 32
// pixels take 4.
uint32_t MaskStride(int size) {
    return ((static_cast<uint32_t>(size) + 31) / 32) * 4;
}

uint32_t ImageBytes(const RgbaImage& image) {
    const uint32_t size = static_cast<uint32_t>(image.size);
    // For example, a 32 × 32 image needs 32·32·4 = 4096 colour bytes plus 4·32 = 128 mask bytes,
    // on top of the header.
    return InfoHeaderSize + size * size * 4 + MaskStride(image.size) * size;
}

void PutImage(Bytes& out, const RgbaImage& image) {
    const uint32_t size = static_cast<uint32_t>(image.size);
    AppendU32(out, InfoHeaderSize);
    AppendU32(out, size);
    // The height counts colour rows and mask rows together, which is how icon images declare their
    // mask.
    AppendU32(out, size * 2); // colour rows and mask rows
    AppendU16(out, 1);
    AppendU16(out, 32);
    // Compression 0, then the pixel data size, then zeroed resolution and colour-count fields.
    AppendU32(out, 0);
    AppendU32(out, size * size * 4 + MaskStride(image.size) * size);
    AppendU32(out, 0);
    AppendU32(out, 0);
    AppendU32(out, 0);
    AppendU32(out, 0);
    // Rows go out bottom-up, with each pixel's channels reordered to b, g, r, a.
    for (int y = image.size - 1; y >= 0; --y) {
        for (int x = 0; x < image.size; ++x) {
            const auto& p = image.pixels[static_cast<size_t>(y) * image.size + x];
            AppendU8(out, p[2]);
            AppendU8(out, p[1]);
            AppendU8(out, p[0]);
            AppendU8(out, p[3]);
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
    AppendU16(out, 0);
    AppendU16(out, format::ico::IconType);
    AppendU16(out, static_cast<uint32_t>(images.size()));
    // The first image starts right after the header and all entries. Each later offset adds the
    // previous image's byte count.
    auto offset = static_cast<uint32_t>(format::ico::DirectoryHeaderSize +
                                        format::ico::EntrySize * images.size());
    for (const RgbaImage& image : images) {
        // A width or height byte of 0 means 256 in an icon directory entry.
        AppendU8(out, image.size < 256 ? static_cast<uint32_t>(image.size) : 0);
        AppendU8(out, image.size < 256 ? static_cast<uint32_t>(image.size) : 0);
        AppendU8(out, 0); // no colour table
        AppendU8(out, 0);
        AppendU16(out, 1);  // planes
        AppendU16(out, 32); // bits per pixel
        AppendU32(out, ImageBytes(image));
        AppendU32(out, offset);
        offset += ImageBytes(image);
    }
    for (const RgbaImage& image : images)
        PutImage(out, image);
    return out;
}

} // namespace artgen
