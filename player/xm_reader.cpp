/*
 * Bounded little-endian reads over a module held in memory: each read copies at most what remains
 * before fileSize, and the fixed-width reads start from zeroed buffers, so the bytes a cut file
 * lacks read as zero. A short read or a seek past the end reports through NoteCut, which keeps
 * only the first part where the file ended.
 */
#include "xm_reader.h"

#include "format/little_endian.h"
#include "module_names.h"

#include <algorithm>
#include <cstring>

namespace kavrin {

void ReadBytes(XmReader& reader, void* destination, std::int64_t count) {
    std::int64_t available = std::min(count, BytesLeft(reader));
    if (available < count)
        NoteCut(reader);
    // With nothing left, or a count of 0, nothing is copied and the position stays.
    if (available <= 0)
        return;
    std::memcpy(destination, reader.bytes + reader.position, static_cast<std::size_t>(available));
    reader.position += available;
}

std::uint8_t ReadU8(XmReader& reader) {
    std::uint8_t value = 0;
    ReadBytes(reader, &value, 1);
    return value;
}

std::uint16_t ReadU16(XmReader& reader) {
    // Zeroed first: with one byte left, the result is that byte as the low byte and 0 as the high
    // one.
    std::uint8_t bytes[2] = {};
    ReadBytes(reader, bytes, 2);
    return format::LoadU16(bytes);
}

std::uint32_t ReadU32(XmReader& reader) {
    std::uint8_t bytes[4] = {};
    ReadBytes(reader, bytes, 4);
    return format::LoadU32(bytes);
}

std::int64_t Position(XmReader& reader) {
    return reader.position;
}

std::int64_t BytesLeft(XmReader& reader) {
    return std::max<std::int64_t>(reader.fileSize - reader.position, 0);
}

void SeekTo(XmReader& reader, std::int64_t target) {
    if (target > reader.fileSize)
        NoteCut(reader);
    // Pinned by XmLimits.InstrumentHeaderSizes (a header that ends past the file).
    reader.position = std::clamp<std::int64_t>(target, 0, reader.fileSize);
}

void NoteCut(XmReader& reader) {
    if (reader.names != nullptr && reader.names->cutInside.kind == FilePart::None)
        reader.names->cutInside = reader.part;
}

} // namespace kavrin
