#include "tools/xmplay/wav_writer.h"

#include "platform/wav_header.h"

#include <bit>

namespace xmplay {

namespace {

static_assert(std::endian::native == std::endian::little, "PCM is written as it lies in memory");

constexpr std::int64_t BytesPerFrame = 4;

// The header for framesWritten frames of 16-bit stereo at rate Hz, at the start of the file.
bool WriteHeader(std::FILE* file, std::int32_t rate, std::int64_t framesWritten) {
    auto header = platform::WavHeader(static_cast<std::uint32_t>(rate), 2,
                                      static_cast<std::uint64_t>(framesWritten * BytesPerFrame));
    return std::fseek(file, 0, SEEK_SET) == 0 &&
           std::fwrite(header.data(), 1, header.size(), file) == header.size();
}

} // namespace

WavWriter::~WavWriter() {
    Finish();
}

bool WavWriter::Open(const std::string& path, std::int32_t rate) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        return false;
    rate_ = rate;
    failed_ = !WriteHeader(file_, rate_, 0);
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
    bool written = WriteHeader(file_, rate_, framesWritten_);
    failed_ = std::fclose(file_) != 0 || !written || failed_;
    file_ = nullptr;
    return !failed_;
}

} // namespace xmplay
