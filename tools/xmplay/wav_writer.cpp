#include "wav_writer.h"

#include "format/wav_header.h"

#include <bit>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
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

// Opens path to be written from its start. A file that is already empty (the temporary file a
// render goes into) is not truncated: ext4 writes a truncated file back to disk in full as soon
// as it is closed, which costs a render as much again as its writing.
std::FILE* OpenForWriting(const std::string& path) {
#ifdef _WIN32
    return std::fopen(path.c_str(), "wb");
#else
    int descriptor = open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0666);
    if (descriptor < 0)
        return nullptr;
    struct stat status {};
    bool holdsBytes =
        fstat(descriptor, &status) != 0 || (S_ISREG(status.st_mode) && status.st_size > 0);
    std::FILE* file = nullptr;
    if (!holdsBytes || ftruncate(descriptor, 0) == 0)
        file = fdopen(descriptor, "wb");
    if (file == nullptr)
        close(descriptor);
    return file;
#endif
}

} // namespace

WavWriter::~WavWriter() {
    Finish();
}

bool WavWriter::Open(const std::string& path, std::int32_t rate, SampleFormat format) {
    this->rate = rate;
    headerless = format == SampleFormat::Raw;
    if (path == StandardOutput) {
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // no newline translation in the samples
#endif
        file = stdout;
    } else {
        file = OpenForWriting(path);
        if (file == nullptr)
            return false;
    }
    // A pipe or a terminal cannot take the sizes afterwards; standard output may be a file
    // appended to.
    streaming = file == stdout || std::fseek(file, 0, SEEK_CUR) != 0;
    failed = !headerless && !WriteHeader(file, rate, streaming ? MaxFrames : 0);
    return !failed;
}

bool WavWriter::Write(const std::int16_t* frames, std::int64_t frameCount) {
    if (file == nullptr ||
        frameCount > MostFrames(headerless ? SampleFormat::Raw : SampleFormat::Wav) - framesWritten)
        return false;
    auto count = static_cast<std::size_t>(frameCount);
    if (std::fwrite(frames, BytesPerFrame, count, file) != count)
        failed = true;
    framesWritten += frameCount;
    return !failed;
}

bool WavWriter::Finish() {
    if (file == nullptr)
        return !failed;
    if (streaming || headerless) {
        failed = (file == stdout ? std::fflush(file) : std::fclose(file)) != 0 || failed;
        file = nullptr;
        return !failed;
    }
    bool written = std::fseek(file, 0, SEEK_SET) == 0 && WriteHeader(file, rate, framesWritten);
    failed = std::fclose(file) != 0 || !written || failed;
    file = nullptr;
    return !failed;
}

} // namespace xmplay
