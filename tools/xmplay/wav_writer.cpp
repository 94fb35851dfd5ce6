#include "tools/xmplay/wav_writer.h"

#include "format/wav_header.h"

#include <bit>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace xmplay {

namespace {

static_assert(std::endian::native == std::endian::little, "PCM is written as it lies in memory");

constexpr std::int64_t BytesPerFrame = 4;

// The header for framesWritten frames of 16-bit stereo at rate Hz, where the file stands.
bool WriteHeader(std::FILE* file, std::int32_t rate, std::int64_t framesWritten) {
    auto header = format::WavHeader(static_cast<std::uint32_t>(rate), 2,
                                    static_cast<std::uint64_t>(framesWritten * BytesPerFrame));
    return std::fwrite(header.data(), 1, header.size(), file) == header.size();
}

} // namespace

WavWriter::~WavWriter() {
    Finish();
}

bool WavWriter::Open(const std::string& path, std::int32_t rate, SampleFormat format) {
    rate_ = rate;
    headerless_ = format == SampleFormat::Raw;
    if (path == StandardOutput) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // no newline translation in the samples
#endif
        file_ = stdout;
        streaming_ = true;
        failed_ = !headerless_ && !WriteHeader(file_, rate_, MaxFrames);
        return !failed_;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr)
        return false;
    failed_ = !headerless_ && !WriteHeader(file_, rate_, 0);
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
    if (streaming_ || headerless_) {
        failed_ = (streaming_ ? std::fflush(file_) : std::fclose(file_)) != 0 || failed_;
        file_ = nullptr;
        return !failed_;
    }
    bool written = std::fseek(file_, 0, SEEK_SET) == 0 && WriteHeader(file_, rate_, framesWritten_);
    failed_ = std::fclose(file_) != 0 || !written || failed_;
    file_ = nullptr;
    return !failed_;
}

} // namespace xmplay
