#include "tools/xmplay/wav_writer.h"

#include <bit>
#include <cstring>

namespace xmplay {

namespace {

static_assert(std::endian::native == std::endian::little, "PCM is written as it lies in memory");

constexpr std::int32_t HeaderBytes = 44;
constexpr std::int32_t BytesPerFrame = 4;

void PutU16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::uint8_t* at, std::uint32_t value) {
    PutU16(at, static_cast<std::uint16_t>(value));
    PutU16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

// RIFF header of a 16-bit stereo PCM file holding dataBytes of samples.
void MakeHeader(std::uint8_t* header, std::int32_t rate, std::uint32_t dataBytes) {
    std::memcpy(header, "RIFF", 4);
    PutU32(header + 4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    PutU32(header + 16, 16); // fmt chunk size
    PutU16(header + 20, 1);  // PCM
    PutU16(header + 22, 2);  // channels
    PutU32(header + 24, static_cast<std::uint32_t>(rate));
    PutU32(header + 28, static_cast<std::uint32_t>(rate) * BytesPerFrame);
    PutU16(header + 32, BytesPerFrame);
    PutU16(header + 34, 16); // bits per sample
    std::memcpy(header + 36, "data", 4);
    PutU32(header + 40, dataBytes);
}

} // namespace

WavWriter::~WavWriter() {
    Finish();
}

bool WavWriter::Open(const std::string& path, std::int32_t rate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        return false;
    std::uint8_t header[HeaderBytes];
    MakeHeader(header, rate, 0);
    failed_ = std::fwrite(header, 1, HeaderBytes, file_) != HeaderBytes;
    return !failed_;
}

bool WavWriter::Write(const std::int16_t* frames, std::int64_t frameCount) {
    if (file_ == nullptr || frameCount > MaxFrames - framesWritten_)
        return false;
    auto count = static_cast<std::size_t>(frameCount);
    if (std::fwrite(frames, BytesPerFrame, count, file_) != count)
        failed_ = true;
    framesWritten_ += frameCount;
    return !failed_;
}

bool WavWriter::Finish() {
    if (file_ == nullptr)
        return !failed_;
    auto dataBytes = static_cast<std::uint32_t>(framesWritten_ * BytesPerFrame);
    std::uint8_t sizes[4];
    PutU32(sizes, 36 + dataBytes);
    bool written = std::fseek(file_, 4, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, file_) == 4;
    PutU32(sizes, dataBytes);
    written =
        written && std::fseek(file_, 40, SEEK_SET) == 0 && std::fwrite(sizes, 1, 4, file_) == 4;
    failed_ = std::fclose(file_) != 0 || !written || failed_;
    file_ = nullptr;
    return !failed_;
}

} // namespace xmplay
