// Where a render's 16-bit stereo frames go: a WAV file or stream, bare samples, or a FLAC file.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace xmplay {

// Wav: a WAV file; Raw: the samples alone, without a header; Flac: losslessly compressed.
enum class SampleFormat { Wav, Raw, Flac };

// The most frames a file of the format holds: a WAV file's sizes are 32-bit, a FLAC stream counts
// its samples in 36 bits, bare samples are bounded by the file's 64-bit size alone.
std::int64_t MostFrames(SampleFormat format);

// "WAV", "raw" or "FLAC", as a message names the format.
const char* FormatName(SampleFormat format);

class SampleWriter {
  public:
    virtual ~SampleWriter() = default;
    // Appends frameCount frames of interleaved left/right values; false on a write error.
    virtual bool Write(const std::int16_t* frames, std::int64_t frameCount) = 0;
    // Completes and closes the file; false on a write error.
    virtual bool Finish() = 0;
    virtual std::int64_t FramesWritten() const = 0;
};

// Creates path for frames at rate Hz in format; null when it cannot be created (errno says why).
std::unique_ptr<SampleWriter> OpenSampleWriter(const std::string& path, std::int32_t rate,
                                               SampleFormat format);

} // namespace xmplay
