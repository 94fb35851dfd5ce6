/*
 * Maps each SampleFormat to its frame capacity, its display name and its writer. FLAC goes to its
 * own writer, while WAV and raw share WavWriter, which leaves the header out for raw.
 */
#include "sample_writer.h"

#include "flac_writer.h"
#include "wav_writer.h"

#include <limits>

namespace xmplay {

std::int64_t MostFrames(SampleFormat format) {
    switch (format) {
    case SampleFormat::Wav:
        return WavWriter::MaxFrames;
    case SampleFormat::Flac:
        return (std::int64_t{1} << 36) - 1;
    case SampleFormat::Raw:
        break;
    }
    // Raw is bounded only by a 64-bit byte count, and dividing by 4 bytes per frame keeps frames
    // times 4 from overflowing.
    return std::numeric_limits<std::int64_t>::max() / 4;
}

const char* FormatName(SampleFormat format) {
    switch (format) {
    case SampleFormat::Wav:
        return "WAV";
    case SampleFormat::Flac:
        return "FLAC";
    case SampleFormat::Raw:
        break;
    }
    return "raw";
}

std::unique_ptr<SampleWriter> OpenSampleWriter(const std::string& path, std::int32_t rate,
                                               SampleFormat format) {
    if (format == SampleFormat::Flac)
        return OpenFlacWriter(path, rate);
    auto wav = std::make_unique<WavWriter>();
    if (!wav->Open(path, rate, format))
        return nullptr;
    return wav;
}

} // namespace xmplay
