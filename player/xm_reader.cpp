#include "player/xm_reader.h"

#include "player/module_stream.h"

#include <algorithm>

namespace kavrin {

namespace {

enum : std::uint8_t { FromStart = 0, ToEnd = 2 };

} // namespace

XmReader XmReaderOpen(ModuleStream* stream) {
    ModuleStreamSeek(stream, 0, ToEnd);
    XmReader reader{stream, std::max<std::int64_t>(ModuleStreamTell(stream), 0)};
    ModuleStreamSeek(stream, 0, FromStart);
    return reader;
}

void ReadBytes(XmReader& reader, void* destination, std::int64_t count) {
    std::int64_t available = std::min(count, BytesLeft(reader));
    if (available > 0)
        ModuleStreamRead(destination, static_cast<std::int32_t>(available), reader.stream);
}

std::uint8_t ReadU8(XmReader& reader) {
    std::uint8_t value = 0;
    ReadBytes(reader, &value, 1);
    return value;
}

std::uint16_t ReadU16(XmReader& reader) {
    std::uint8_t bytes[2] = {};
    ReadBytes(reader, bytes, 2);
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

std::uint32_t ReadU32(XmReader& reader) {
    std::uint8_t bytes[4] = {};
    ReadBytes(reader, bytes, 4);
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

std::int64_t Position(XmReader& reader) {
    return ModuleStreamTell(reader.stream);
}

std::int64_t BytesLeft(XmReader& reader) {
    return std::max<std::int64_t>(reader.fileSize - Position(reader), 0);
}

void SeekTo(XmReader& reader, std::int64_t target) {
    target = std::clamp<std::int64_t>(target, 0, reader.fileSize);
    ModuleStreamSeek(reader.stream, static_cast<std::int32_t>(target), FromStart);
}

} // namespace kavrin
