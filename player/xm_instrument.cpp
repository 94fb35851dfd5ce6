#include "xm_instrument.h"

#include "format/xm_layout.h"
#include "module_names.h"
#include "song_memory.h"
#include "xm_sample.h"

#include <algorithm>
#include <iterator>

namespace kavrin {

namespace {

namespace xm = format::xm;

constexpr std::uint16_t MaxEnvelopeValue = 64;

void ReadEnvelope(XmReader& reader, EnvelopePoint* points) {
    for (int i = 0; i < MaxEnvelopePoints; ++i) {
        points[i].position = ReadU16(reader);
        points[i].value = ReadU16(reader);
    }
}

// Damaged envelopes are made safe to step through: at most 12 points, values within 0..64,
// positions that never go back in time, and a sustain or loop whose point does not exist is off.
// Pinned by XmLimits.EnvelopesStayInsideTheirPoints. An envelope of fewer than two points is then
// switched off; typeAsStored keeps its bits from before.
void MendEnvelope(EnvelopePoint* points, std::uint8_t& pointCount, std::uint8_t& sustainPoint,
                  std::uint8_t& loopStart, std::uint8_t& loopEnd, std::uint8_t& type,
                  std::uint8_t& typeAsStored) {
    pointCount = std::min<std::uint8_t>(pointCount, MaxEnvelopePoints);
    for (int i = 0; i < MaxEnvelopePoints; ++i) {
        points[i].value = std::min(points[i].value, MaxEnvelopeValue);
        if (i > 0)
            points[i].position = std::max(points[i].position, points[i - 1].position);
    }
    if (sustainPoint >= pointCount) {
        sustainPoint = 0;
        type &= ~EnvelopeSustain;
    }
    if (loopStart >= pointCount || loopEnd >= pointCount) {
        loopStart = loopEnd = 0;
        type &= ~EnvelopeLoop;
    }
    typeAsStored = type;
    if (pointCount < 2)
        type = 0;
}

void ReadInstrumentHeader(XmReader& reader, Instrument* instrument) {
    ReadU32(reader); // sample header size: every sample header is 40 bytes
    ReadBytes(reader, instrument->keymap, KeymapNotes);
    ReadEnvelope(reader, instrument->volumeEnvelope);
    ReadEnvelope(reader, instrument->panningEnvelope);
    instrument->volumePointCount = ReadU8(reader);
    instrument->panningPointCount = ReadU8(reader);
    instrument->volumeSustainPoint = ReadU8(reader);
    instrument->volumeLoopStart = ReadU8(reader);
    instrument->volumeLoopEnd = ReadU8(reader);
    instrument->panningSustainPoint = ReadU8(reader);
    instrument->panningLoopStart = ReadU8(reader);
    instrument->panningLoopEnd = ReadU8(reader);
    instrument->volumeType = ReadU8(reader);
    instrument->panningType = ReadU8(reader);
    instrument->vibratoType = ReadU8(reader);
    instrument->vibratoSweep = ReadU8(reader);
    instrument->vibratoDepth = ReadU8(reader);
    instrument->vibratoRate = ReadU8(reader);
    // The engine's fade-out runs from 65536; the doubling wraps at 16 bits like the field.
    instrument->fadeout = static_cast<std::uint16_t>(ReadU16(reader) * 2);
    MendEnvelope(instrument->volumeEnvelope, instrument->volumePointCount,
                 instrument->volumeSustainPoint, instrument->volumeLoopStart,
                 instrument->volumeLoopEnd, instrument->volumeType, instrument->volumeTypeAsStored);
    MendEnvelope(instrument->panningEnvelope, instrument->panningPointCount,
                 instrument->panningSustainPoint, instrument->panningLoopStart,
                 instrument->panningLoopEnd, instrument->panningType,
                 instrument->panningTypeAsStored);
}

} // namespace

std::uint8_t ReadInstrument(XmReader& reader, Song* song, int instrumentIndex) {
    Instrument* instrument = &song->instruments[instrumentIndex];
    std::int64_t start = Position(reader);
    std::uint32_t headerSize = ReadU32(reader);
    InstrumentNames* names =
        reader.names != nullptr ? &reader.names->instruments[instrumentIndex] : nullptr;
    if (names)
        ReadNameAt(reader, Position(reader), NameLength, names->name);
    SeekTo(reader, Position(reader) + xm::InstrumentNameAndTypeBytes);
    std::uint16_t sampleCount = ReadU16(reader);
    // Pinned by XmLoader.SixteenSamplesLoadSeventeenFailTheWholeLoad.
    if (sampleCount > MaxSamplesPerInstrument) {
        reader.damaged = true;
        return 0;
    }
    instrument->sampleCount = sampleCount;
    std::fill(instrument->samples + sampleCount, std::end(instrument->samples), &EmptySample);
    if (sampleCount > 0)
        ReadInstrumentHeader(reader, instrument);
    // Sample headers follow the header, which ends no earlier than the sample count.
    // Pinned by XmLimits.InstrumentHeaderSizes.
    SeekTo(reader, start + std::max(headerSize, xm::ShortInstrumentHeaderSize));

    std::uint32_t byteLengths[MaxSamplesPerInstrument];
    for (int slot = 0; slot < sampleCount; ++slot) {
        auto* sample = SongAllocate<Sample>(song, 1);
        if (!sample)
            return 0;
        instrument->samples[slot] = sample;
        if (names)
            ReadNameAt(reader, Position(reader) + xm::SampleNameOffset, NameLength,
                       names->samples[slot]);
        byteLengths[slot] = ReadSampleHeader(reader, sample);
    }
    for (int slot = 0; slot < sampleCount; ++slot) {
        if (!ReadSampleData(reader, song, instrument->samples[slot], byteLengths[slot],
                            instrumentIndex, slot))
            return 0;
    }
    return 1;
}

} // namespace kavrin
