// FLAC files through libFLAC's stream encoder.
#include "tools/xmplay/flac_writer.h"

#include <FLAC/stream_encoder.h>

#include <cerrno>
#include <cstdio>
#include <vector>

namespace xmplay {

namespace {

constexpr unsigned CompressionLevel = 5; // the flac program's default

class FlacWriter final : public SampleWriter {
  public:
    explicit FlacWriter(FLAC__StreamEncoder* encoder) : encoder(encoder) {}
    FlacWriter(const FlacWriter&) = delete;
    FlacWriter& operator=(const FlacWriter&) = delete;
    ~FlacWriter() override {
        Finish();
        FLAC__stream_encoder_delete(encoder);
    }

    bool Write(const std::int16_t* frames, std::int64_t frameCount) override {
        if (finished)
            return false;
        // The encoder takes each value in a 32-bit integer.
        widened.assign(frames, frames + 2 * frameCount);
        if (!FLAC__stream_encoder_process_interleaved(encoder, widened.data(),
                                                      static_cast<unsigned>(frameCount)))
            failed = true;
        framesWritten += frameCount;
        return !failed;
    }

    // Writes the last frames and the totals into the stream's header, and closes the file.
    bool Finish() override {
        if (!finished) {
            finished = true;
            failed = !FLAC__stream_encoder_finish(encoder) || failed;
        }
        return !failed;
    }

    std::int64_t FramesWritten() const override { return framesWritten; }

  private:
    FLAC__StreamEncoder* encoder;
    std::vector<FLAC__int32> widened;
    std::int64_t framesWritten = 0;
    bool failed = false;
    bool finished = false;
};

} // namespace

bool FlacSupported() {
    return true;
}

std::unique_ptr<SampleWriter> OpenFlacWriter(const std::string& path, std::int32_t rate) {
    // Opened here, not by the encoder, so that errno says why it could not be.
    std::FILE* file = std::fopen(path.c_str(), "w+b");
    if (file == nullptr)
        return nullptr;
    FLAC__StreamEncoder* encoder = FLAC__stream_encoder_new();
    if (encoder == nullptr) {
        std::fclose(file);
        return nullptr;
    }
    FLAC__stream_encoder_set_channels(encoder, 2);
    FLAC__stream_encoder_set_bits_per_sample(encoder, 16);
    FLAC__stream_encoder_set_sample_rate(encoder, static_cast<unsigned>(rate));
    FLAC__stream_encoder_set_compression_level(encoder, CompressionLevel);
    // From here on the encoder owns the file and closes it when it finishes.
    if (FLAC__stream_encoder_init_FILE(encoder, file, nullptr, nullptr) !=
        FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        FLAC__stream_encoder_delete(encoder);
        // With these settings only a lack of memory stops it.
        errno = ENOMEM;
        return nullptr;
    }
    return std::make_unique<FlacWriter>(encoder);
}

} // namespace xmplay
