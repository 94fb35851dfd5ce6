#include "sample_writer.h"

#include "flac_writer.h"
#include "wav_writer.h"

namespace xmplay {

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
