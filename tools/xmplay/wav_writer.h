// Writes 16-bit stereo PCM to a WAV file, with the shared WAV header. The header's sizes are
// written when the writer is finished or destroyed, so a run that stops early still leaves a
// complete file.
#pragma once

#include "format/wav_header.h"
#include "sample_writer.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace xmplay {

class WavWriter final : public SampleWriter {
  public:
    WavWriter() = default;
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;
    ~WavWriter() override;

    // Creates the file with a header for rate Hz (none for Raw; Flac is not written here); false
    // when it cannot be created. The path StandardOutput streams to standard output; there and
    // into a pipe or a terminal the header says the most a WAV file can hold, which readers take
    // as "until the stream ends", and is not rewritten.
    bool Open(const std::string& path, std::int32_t rate, SampleFormat format = SampleFormat::Wav);
    // Appends frameCount frames of interleaved left/right values; false on a write error.
    bool Write(const std::int16_t* frames, std::int64_t frameCount) override;
    // Writes the final sizes and closes the file; false on a write error.
    bool Finish() override;

    std::int64_t FramesWritten() const override { return framesWritten; }

    // The most frames a WAV file can hold: its sizes are 32-bit.
    static constexpr std::int64_t MaxFrames = format::MaxWavDataBytes / 4;
    static constexpr const char* StandardOutput = "-";

  private:
    std::FILE* file = nullptr;
    std::int32_t rate = 0;
    std::int64_t framesWritten = 0;
    bool failed = false;
    bool streaming = false;
    bool headerless = false;
};

} // namespace xmplay
