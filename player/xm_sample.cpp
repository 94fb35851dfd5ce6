#include "xm_sample.h"

#include "format/xm_layout.h"
#include "module_names.h"
#include "song_memory.h"

#include <algorithm>
#include <bit>

namespace kavrin {

// 16-bit sample data is used as the file stores it: little-endian, like every target.
static_assert(std::endian::native == std::endian::little);

namespace {

namespace xm = format::xm;

constexpr int MaxVolume = 64;
constexpr int SampleNameAndReservedBytes = 1 + xm::SampleNameLength;
// Spare values behind each sample: the guard value and zeros for the mixer's interpolation.
constexpr std::uint32_t SpareValues = 8;

void LoopWholeSample(Sample* sample) {
    sample->loopMode = NoLoop;
    sample->loopStart = 0;
    sample->loopLength = sample->length;
}

// Keeps the loop inside the sample: a loop that starts beyond the end (also on a sample without
// data) is dropped, one that runs past the end is shortened.
// Pinned by XmLoader.SampleHeadersGiveLengthAndLoopInSamples.
void FitLoop(Sample* sample) {
    if (sample->loopMode == NoLoop || sample->loopStart >= sample->length) {
        LoopWholeSample(sample);
        return;
    }
    sample->loopLength = std::min(sample->loopLength, sample->length - sample->loopStart);
}

void WidenEightBit(Sample* sample) {
    const auto* bytes = reinterpret_cast<const std::int8_t*>(sample->data);
    // Backwards, so that no byte is overwritten before it is read.
    for (std::uint32_t i = sample->length; i-- > 0;)
        sample->data[i] = static_cast<std::int16_t>(bytes[i] * 256);
}

void DeltaDecode(Sample* sample) {
    std::uint16_t sum = 0;
    for (std::uint32_t i = 0; i < sample->length; ++i) {
        sum = static_cast<std::uint16_t>(sum + sample->data[i]);
        sample->data[i] = static_cast<std::int16_t>(sum);
    }
}

// The value behind the loop end that the mixer interpolates towards when it wraps.
void WriteGuardValue(Sample* sample) {
    std::uint32_t loopEnd = sample->loopStart + sample->loopLength;
    if (sample->loopMode == PingPongLoop)
        sample->data[loopEnd] = sample->data[loopEnd - 1];
    else if (sample->loopMode == ForwardLoop)
        sample->data[loopEnd] = sample->data[sample->loopStart];
}

} // namespace

std::uint32_t ReadSampleHeader(XmReader& reader, Sample* sample) {
    std::uint32_t byteLength = ReadU32(reader);
    sample->length = byteLength;
    sample->loopStart = ReadU32(reader);
    sample->loopLength = ReadU32(reader);
    // Pinned by XmLimits.SampleVolumeIsAtMost64.
    sample->volume = std::min<std::uint8_t>(ReadU8(reader), MaxVolume);
    sample->finetune = static_cast<std::int8_t>(ReadU8(reader));
    std::uint8_t type = ReadU8(reader);
    sample->panning = ReadU8(reader);
    sample->relativeNote = static_cast<std::int8_t>(ReadU8(reader));
    SeekTo(reader, Position(reader) + SampleNameAndReservedBytes);

    sample->loopMode = NoLoop;
    sample->bits = 8;
    if (type & xm::ForwardLoopBits)
        sample->loopMode = ForwardLoop;
    if (type & xm::PingPongLoopBits)
        sample->loopMode = PingPongLoop;
    if (type & xm::SixteenBitSample)
        sample->bits = 16;
    if (sample->loopMode == NoLoop)
        LoopWholeSample(sample);
    if (sample->bits == 16) {
        sample->length >>= 1;
        sample->loopStart >>= 1;
        sample->loopLength >>= 1;
    }
    // Pinned by XmLoader.SampleHeadersGiveLengthAndLoopInSamples (loop length 0).
    if (sample->loopLength == 0)
        LoopWholeSample(sample);
    return byteLength;
}

std::uint8_t ReadSampleData(XmReader& reader, Song* song, Sample* sample,
                            std::uint32_t fileByteLength, int instrumentIndex, int slotIndex) {
    SampleLoader sampleLoader = song->sampleLoader;
    std::int64_t dataStart = Position(reader);
    // A file cut short inside the data keeps the part that is there.
    std::int64_t bytesInFile = std::min<std::int64_t>(fileByteLength, BytesLeft(reader));
    reader.part = {FilePart::SampleData, instrumentIndex};
    if (bytesInFile < fileByteLength)
        NoteCut(reader);
    if (reader.names != nullptr)
        reader.names->missingSampleBytes += fileByteLength - bytesInFile;
    std::uint32_t bytesPerValue = sample->bits / 8;
    // Pinned by XmLimits.CountsNoFileCouldFillAreNotAllocated.
    sample->length = std::min<std::uint32_t>(sample->length, bytesInFile / bytesPerValue);
    FitLoop(sample);
    if (sample->length > 0) {
        sample->data = SongAllocate<std::int16_t>(song, sample->length + SpareValues);
        if (!sample->data)
            return 0;
        std::int32_t byteCount = static_cast<std::int32_t>(sample->length * bytesPerValue);
        if (sampleLoader)
            sampleLoader(sample->data, byteCount, sample->bits, instrumentIndex, slotIndex);
        else
            ReadBytes(reader, sample->data, byteCount);
        if (sample->bits == 8)
            WidenEightBit(sample);
        sample->bits = 16;
        // A loader hands over plain PCM.
        if (!sampleLoader)
            DeltaDecode(sample);
        WriteGuardValue(sample);
    }
    // Also skips the odd last byte of 16-bit data, so the next sample is read from its start.
    // Pinned by XmLimits.OddByteOfSixteenBitDataIsSkipped.
    SeekTo(reader, dataStart + bytesInFile);
    return 1;
}

} // namespace kavrin
