/*
 * Turns BMP bytes into a gdi::Image whose pixels are 0xRRGGBB values, top row first. ReadLayout
 * reads the header and colour table into a Layout and checks that both lie inside the buffer.
 * ReadPixels then takes one of two routes. An RLE8 body goes to DecodeRle8, and the indices it
 * returns are mapped through the palette. Otherwise it walks the padded rows, flipping bottom-up
 * storage, and converts each pixel with PixelAt. The two public entry points differ only in where
 * the header starts and where the bits are taken from.
 */
#include "bmp_reader.h"

#include "bmp_rle.h"
#include "format/bmp_layout.h"
#include "format/little_endian.h"

#include <bit>
#include <limits>

namespace platform::bmp {

namespace {

// Pictures larger than this are refused rather than allocated.
constexpr std::int64_t MaxSide = 16384;
// 2^24 is 16,777,216 pixels, for example 4096 x 4096. Since MaxSide keeps each factor at or below
// 16384, width * height in ValidSize cannot overflow int64.
constexpr std::int64_t MaxPixels = std::int64_t{1} << 24;

using format::bmp::CoreHeaderSize;
using format::bmp::InfoHeaderSize;

// A bounds test plus unchecked little-endian loads. Has is the only guard, so every load needs an
// earlier Has that covers its range.
class ByteReader {
  public:
    ByteReader(const std::uint8_t* bytes, std::size_t size) : bytes(bytes), size(size) {}

    bool Has(std::uint64_t offset, std::uint64_t count) const {
        // Two comparisons are used so that offset + count is never formed and cannot wrap. With
        // size 100 and offset 96, count 4 passes and count 5 fails. An offset past the end fails
        // even with count 0.
        return offset <= size && count <= size - offset;
    }
    std::uint8_t U8(std::size_t offset) const { return bytes[offset]; }
    std::uint16_t U16(std::size_t offset) const { return format::LoadU16(bytes + offset); }
    std::uint32_t U32(std::size_t offset) const { return format::LoadU32(bytes + offset); }

  private:
    const std::uint8_t* bytes;
    std::size_t size;
};

// One colour channel held in a bit field of a 16- or 32-bit pixel.
struct Channel {
    std::uint32_t mask = 0;
    int shift = 0;
    // The largest raw value the run can hold, for example 31 for a 5-bit run. A value of 0 marks
    // an absent channel.
    std::uint32_t maximum = 0;

    std::uint32_t Value(std::uint32_t pixel) const {
        if (maximum == 0)
            return 0;
        const std::uint32_t value = (pixel & mask) >> shift;
        // Scales the raw value to 0..255 with rounding. In a 5-bit run, 31 gives (7905 + 15) / 31
        // = 255 and 16 gives 4095 / 31 = 132.
        return (value * 255 + maximum / 2) / maximum;
    }
};

// Null when the mask's bits are not one run.
std::optional<Channel> ChannelOf(std::uint32_t mask) {
    Channel channel;
    // A zero mask yields an absent channel whose Value is 0 for every pixel.
    if (mask == 0)
        return channel;
    channel.mask = mask;
    channel.shift = std::countr_zero(mask);
    const std::uint32_t run = mask >> channel.shift;
    // The run is all ones exactly when adding 1 clears every bit. For 0x07E0, shift is 5, run is
    // 0x3F, and 0x3F & 0x40 = 0, so it is accepted. For 0x0500, run is 0b101 and 5 & 6 = 4, so it
    // is rejected.
    if ((run & (run + 1)) != 0)
        return std::nullopt;
    channel.maximum = run;
    return channel;
}

// What the header says, resolved: the size, the storage order, the pixel format, and where the
// colour table and the bits lie.
struct Layout {
    std::int64_t width = 0;
    std::int64_t height = 0; // rows, always positive
    bool topDown = false;
    int bitCount = 0;
    bool bitFields = false;
    bool runLengthEncoded = false;
    Channel red, green, blue;
    std::uint64_t paletteOffset = 0;
    std::uint32_t paletteCount = 0;
    // Set to 3 for the core header. PaletteColour reads only an entry's first three bytes (blue,
    // green, red).
    int paletteEntrySize = 4;
    std::uint64_t bitsOffset = 0; // where a packed DIB's bits start
};

bool ValidSize(std::int64_t width, std::int64_t height) {
    return width > 0 && height > 0 && width <= MaxSide && height <= MaxSide &&
           width * height <= MaxPixels;
}

// Reads three consecutive 32-bit masks. It checks its own 12 bytes because, after a plain info
// header, the masks lie beyond headerSize. The layout changes only when all three masks are single
// runs.
bool ReadMasks(const ByteReader& in, std::uint64_t offset, Layout& layout) {
    if (!in.Has(offset, 12))
        return false;
    auto red = ChannelOf(in.U32(offset));
    auto green = ChannelOf(in.U32(offset + 4));
    auto blue = ChannelOf(in.U32(offset + 8));
    if (!red || !green || !blue)
        return false;
    layout.red = *red;
    layout.green = *green;
    layout.blue = *blue;
    return true;
}

// Masks for uncompressed 16- and 32-bit pictures: 5-5-5 or 8-8-8, with the top bits unused. Each
// is a single run, so the dereferences always hold a value.
void UseDefaultMasks(Layout& layout) {
    if (layout.bitCount == 16) {
        layout.red = *ChannelOf(0x7C00);
        layout.green = *ChannelOf(0x03E0);
        layout.blue = *ChannelOf(0x001F);
    } else {
        layout.red = *ChannelOf(0xFF0000);
        layout.green = *ChannelOf(0x00FF00);
        layout.blue = *ChannelOf(0x0000FF);
    }
}

// The old OS/2 header: 16-bit sizes, always bottom-up, colour table of 3-byte entries.
std::optional<Layout> ReadCoreHeader(const ByteReader& in, std::uint64_t header) {
    Layout layout;
    layout.width = in.U16(header + 4);
    layout.height = in.U16(header + 6);
    // ReadLayout has already checked that all headerSize bytes are present. The sizes are unsigned
    // 16-bit, so a core picture is never top-down.
    layout.bitCount = in.U16(header + 10);
    if (in.U16(header + 8) != 1 || !ValidSize(layout.width, layout.height))
        return std::nullopt;
    if (layout.bitCount != 1 && layout.bitCount != 4 && layout.bitCount != 8 &&
        layout.bitCount != 24)
        return std::nullopt;
    layout.paletteEntrySize = 3;
    layout.paletteOffset = header + CoreHeaderSize;
    // A full table for 1, 4 and 8 bits (2, 16 or 256 entries), and none for 24 bits.
    layout.paletteCount = layout.bitCount <= 8 ? 1u << layout.bitCount : 0;
    return layout;
}

std::optional<Layout> ReadInfoHeader(const ByteReader& in, std::uint64_t header,
                                     std::uint32_t headerSize) {
    Layout layout;
    layout.width = static_cast<std::int32_t>(in.U32(header + 4));
    // Both sizes are signed 32-bit. A negative width fails ValidSize. A negative height means
    // top-down, and negating -2^31 in int64 gives 2^31, which ValidSize then refuses.
    const std::int64_t height = static_cast<std::int32_t>(in.U32(header + 8));
    layout.topDown = height < 0;
    layout.height = height < 0 ? -height : height;
    layout.bitCount = in.U16(header + 14);
    const std::uint32_t compression = in.U32(header + 16);
    const std::uint32_t coloursUsed = in.U32(header + 32);
    if (in.U16(header + 12) != 1 || !ValidSize(layout.width, layout.height))
        return std::nullopt;
    // Only what this reader decodes passes: RLE8 only for bottom-up 8-bit pictures, and bit fields
    // only for 16 and 32 bits.
    switch (layout.bitCount) {
    case 8:
        // Run-length encoded pictures are always stored bottom-up.
        layout.runLengthEncoded = compression == BI_RLE8;
        if (compression != BI_RGB && !(layout.runLengthEncoded && !layout.topDown))
            return std::nullopt;
        break;
    case 1:
    case 4:
    case 24:
        if (compression != BI_RGB)
            return std::nullopt;
        break;
    case 16:
    case 32:
        if (compression != BI_RGB && compression != BI_BITFIELDS)
            return std::nullopt;
        break;
    default:
        return std::nullopt;
    }
    layout.paletteOffset = header + headerSize;
    layout.bitFields = compression == BI_BITFIELDS;
    if (layout.bitFields) {
        // The info header is followed by the masks; later headers hold them.
        const std::uint64_t masks = header + InfoHeaderSize;
        if (!ReadMasks(in, masks, layout))
            return std::nullopt;
        // After a plain info header, the colour table starts past the 12 mask bytes.
        if (headerSize == InfoHeaderSize)
            layout.paletteOffset += 12;
    } else {
        UseDefaultMasks(layout);
    }
    // A nonzero count on a 16-, 24- or 32-bit picture still reserves table space before the bits,
    // although PaletteColour returns 0 at those depths.
    if (coloursUsed > 256)
        return std::nullopt;
    layout.paletteCount = coloursUsed;
    // Zero means a full table at palettised depths, for example 256 entries at 8 bits.
    if (layout.bitCount <= 8 && coloursUsed == 0)
        layout.paletteCount = 1u << layout.bitCount;
    return layout;
}

std::optional<Layout> ReadLayout(const ByteReader& in, std::uint64_t header) {
    if (!in.Has(header, 4))
        return std::nullopt;
    const std::uint32_t headerSize = in.U32(header);
    const bool known = headerSize == CoreHeaderSize || headerSize == InfoHeaderSize ||
                       headerSize == 52 || headerSize == 56 || headerSize == 108 ||
                       headerSize == 124;
    // Only the listed header sizes are accepted, and the whole header must be present before any
    // field of it is read.
    if (!known || !in.Has(header, headerSize))
        return std::nullopt;
    auto layout = headerSize == CoreHeaderSize ? ReadCoreHeader(in, header)
                                               : ReadInfoHeader(in, header, headerSize);
    if (!layout)
        return std::nullopt;
    const std::uint64_t paletteBytes =
        std::uint64_t{layout->paletteCount} * layout->paletteEntrySize;
    if (!in.Has(layout->paletteOffset, paletteBytes))
        return std::nullopt;
    // Only ReadPackedDib uses this. ReadBmpFile takes the offset from the file header.
    layout->bitsOffset = layout->paletteOffset + paletteBytes;
    return layout;
}

std::uint32_t PaletteColour(const ByteReader& in, const Layout& layout, std::uint32_t index) {
    // Returns 0 (black) for an index past the table and at depths above 8 bits. Entries are stored
    // blue, green, red, so the bytes 10 20 30 give 0x302010.
    if (index >= layout.paletteCount || layout.bitCount > 8)
        return 0;
    const std::uint64_t entry =
        layout.paletteOffset + std::uint64_t{index} * layout.paletteEntrySize;
    return static_cast<std::uint32_t>(in.U8(entry + 2)) << 16 |
           static_cast<std::uint32_t>(in.U8(entry + 1)) << 8 | in.U8(entry);
}

// row is the byte offset of the stored row, and ReadPixels has already checked that the whole row
// is present.
std::uint32_t PixelAt(const ByteReader& in, const Layout& layout, std::uint64_t row, int x) {
    switch (layout.bitCount) {
    case 1:
    case 4:
    case 8: {
        const int perByte = 8 / layout.bitCount;
        const std::uint8_t byte = in.U8(row + x / perByte);
        // Pixels are packed from the most significant bit. At 4 bits, x = 2 reads the high nibble
        // of byte 1 (shift 4) and x = 3 reads its low nibble (shift 0).
        const int shift = 8 - layout.bitCount * (x % perByte + 1);
        const std::uint32_t index = (byte >> shift) & ((1u << layout.bitCount) - 1);
        return PaletteColour(in, layout, index);
    }
    case 24: {
        // Stored as blue, green, red.
        const std::uint64_t at = row + std::uint64_t{3} * x;
        return static_cast<std::uint32_t>(in.U8(at + 2)) << 16 |
               static_cast<std::uint32_t>(in.U8(at + 1)) << 8 | in.U8(at);
    }
    // 16 and 32 bits go through the channels, which come from the header's masks or from
    // UseDefaultMasks.
    default: {
        const std::uint32_t pixel = layout.bitCount == 16 ? in.U16(row + std::uint64_t{2} * x)
                                                          : in.U32(row + std::uint64_t{4} * x);
        return layout.red.Value(pixel) << 16 | layout.green.Value(pixel) << 8 |
               layout.blue.Value(pixel);
    }
    }
}

std::optional<gdi::Image> ReadRunLengthEncoded(const std::uint8_t* bytes, std::size_t size,
                                               const Layout& layout, std::uint64_t bitsOffset) {
    const ByteReader in(bytes, size);
    std::vector<std::uint8_t> indices;
    // bitsOffset is compared with size first, so size - bitsOffset cannot wrap. DecodeRle8 already
    // returns rows top first, so nothing is flipped here.
    if (bitsOffset > size ||
        !DecodeRle8(bytes + bitsOffset, size - bitsOffset, static_cast<int>(layout.width),
                    static_cast<int>(layout.height), indices))
        return std::nullopt;
    gdi::Image image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.pixels.reserve(indices.size());
    for (std::uint8_t index : indices)
        image.pixels.push_back(PaletteColour(in, layout, index));
    return image;
}

std::optional<gdi::Image> ReadPixels(const std::uint8_t* bytes, std::size_t size,
                                     const Layout& layout, std::uint64_t bitsOffset) {
    if (layout.runLengthEncoded)
        return ReadRunLengthEncoded(bytes, size, layout, bitsOffset);
    const ByteReader in(bytes, size);
    // Rows are padded to whole 32-bit words. Width 5 at 24 bits is 120 bits, and (120 + 31) / 32 *
    // 4 gives 16 bytes.
    const std::uint64_t stride =
        (static_cast<std::uint64_t>(layout.width) * layout.bitCount + 31) / 32 * 4;
    // One check covers every row PixelAt will read. At most 65536 bytes times 16384 rows, so the
    // product fits.
    if (!in.Has(bitsOffset, stride * static_cast<std::uint64_t>(layout.height)))
        return std::nullopt;
    gdi::Image image;
    image.width = static_cast<int>(layout.width);
    image.height = static_cast<int>(layout.height);
    image.pixels.resize(static_cast<std::size_t>(layout.width * layout.height));
    for (int y = 0; y < image.height; ++y) {
        // Bottom-up storage is mirrored: with a height of 3, stored row 2 becomes output row 0.
        const int stored = layout.topDown ? y : image.height - 1 - y;
        const std::uint64_t row = bitsOffset + stride * static_cast<std::uint64_t>(stored);
        for (int x = 0; x < image.width; ++x)
            image.pixels[static_cast<std::size_t>(y) * image.width + x] =
                PixelAt(in, layout, row, x);
    }
    return image;
}

} // namespace

std::optional<gdi::Image> ReadPackedDib(const std::uint8_t* bytes, std::size_t size) {
    const ByteReader in(bytes, size);
    auto layout = ReadLayout(in, 0);
    if (!layout)
        return std::nullopt;
    // For a packed DIB, the bits follow the colour table directly.
    return ReadPixels(bytes, size, *layout, layout->bitsOffset);
}

std::optional<gdi::Image> ReadBmpFile(const std::uint8_t* bytes, std::size_t size) {
    if (!format::bmp::IsBmpFile(bytes, size))
        return std::nullopt;
    const ByteReader in(bytes, size);
    auto layout = ReadLayout(in, format::bmp::FileHeaderSize);
    if (!layout)
        return std::nullopt;
    // ReadPixels checks the offset from the file header against the size before any pixel is read.
    return ReadPixels(bytes, size, *layout, in.U32(format::bmp::PixelOffsetField));
}

} // namespace platform::bmp
