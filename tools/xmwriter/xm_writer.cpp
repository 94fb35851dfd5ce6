/*
 * Serializes an XmModule into XM bytes in file order: the fixed module header and song header,
 * then every pattern, then every instrument with its sample headers followed by its sample data.
 * Each header that carries its own size field is built in a scratch ByteWriter and then cut or
 * zero-padded to that size, so an overridden size changes the bytes written and not only the
 * field. An overridden count changes only the count field; what follows is always written from the
 * vectors. PutU16 and PutU32 patch an already written result.
 */
#include "xmwriter/xm_writer.h"

#include "format/little_endian.h"

#include <algorithm>
#include <stdexcept>

namespace xmwriter {

namespace {

// Collects little-endian output in a growing vector; a separate instance is used as scratch for
// each sized header.
class ByteWriter {
  public:
    std::vector<std::uint8_t> bytes;

    void U8(std::uint8_t value) { format::AppendU8(bytes, value); }
    void U16(std::uint16_t value) { format::AppendU16(bytes, value); }
    void U32(std::uint32_t value) { format::AppendU32(bytes, value); }
    // Fixed-size text field, padded with zeros.
    void Text(const std::string& text, std::size_t size) {
        // Longer text is cut to size, so the field is always exactly size bytes.
        for (std::size_t i = 0; i < size; ++i)
            U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    }
    void Append(const std::vector<std::uint8_t>& more) {
        bytes.insert(bytes.end(), more.begin(), more.end());
    }
    // Appends a header record cut or zero-padded to the size its own size field claims.
    void AppendSized(std::vector<std::uint8_t> record, std::uint32_t size) {
        // A size smaller than the built record drops its tail; for example, module.headerSize 4
        // keeps only the size field itself.
        record.resize(size);
        Append(record);
    }
};

// Signature, title, end mark, tracker name and version come before the song header and are not
// governed by headerSize.
void WriteModuleHeader(ByteWriter& out, const XmModule& module) {
    out.Text(xm::Signature, xm::SignatureLength);
    out.Text(module.name, xm::TitleLength);
    out.U8(xm::TitleEndMark);
    out.Text(module.tracker, xm::TrackerLength);
    out.U16(module.version);

    // The sized record starts at the size field, so module.headerSize bounds everything from that
    // field through the order table.
    ByteWriter header;
    header.U32(module.headerSize);
    header.U16(module.songLength.value_or(static_cast<std::uint16_t>(module.orders.size())));
    header.U16(module.restartPosition);
    header.U16(module.channelCount);
    header.U16(module.patternCount.value_or(static_cast<std::uint16_t>(module.patterns.size())));
    header.U16(
        module.instrumentCount.value_or(static_cast<std::uint16_t>(module.instruments.size())));
    header.U16(module.flags);
    header.U16(module.defaultSpeed);
    header.U16(module.defaultBpm);
    // Orders past OrderTableLength are dropped and missing slots are zero; the song length field
    // still comes from orders.size() unless overridden.
    for (std::size_t i = 0; i < xm::OrderTableLength; ++i)
        header.U8(i < module.orders.size() ? module.orders[i] : 0);
    out.AppendSized(header.bytes, module.headerSize);
}

void WritePattern(ByteWriter& out, const XmPattern& pattern, std::uint16_t channelCount) {
    std::vector<std::uint8_t> packed;
    if (pattern.packed) {
        packed = *pattern.packed;
    } else {
        // Missing cells pack as empty and cells past rows times channelCount are ignored; with
        // rows 4 and 2 channels, 8 cells are packed, and each empty one becomes a single
        // PackedCell flag byte.
        const std::size_t cellCount = std::size_t{pattern.rows} * channelCount;
        for (std::size_t i = 0; i < cellCount; ++i)
            PackCell(packed, i < pattern.cells.size() ? pattern.cells[i] : XmCell{});
    }
    out.U32(xm::PatternHeaderSize);
    out.U8(0); // packing type
    out.U16(pattern.rows);
    // The data size is taken from the bytes actually appended, whether raw or packed from cells.
    out.U16(static_cast<std::uint16_t>(packed.size()));
    out.Append(packed);
}

void WriteEnvelopePoints(ByteWriter& out, const XmEnvelope& envelope) {
    // All EnvelopePoints slots are written, unused ones as zero, while the count byte written
    // later still comes from points.size() unless overridden.
    for (std::size_t i = 0; i < xm::EnvelopePoints; ++i) {
        const bool used = i < envelope.points.size();
        out.U16(used ? envelope.points[i].first : 0);
        out.U16(used ? envelope.points[i].second : 0);
    }
}

std::uint8_t PointCount(const XmEnvelope& envelope) {
    return envelope.pointCount.value_or(static_cast<std::uint8_t>(envelope.points.size()));
}

std::uint32_t BytesPerValue(const XmSample& sample) {
    // Any bits value other than 16 is written as 8-bit.
    return sample.bits == 16 ? 2 : 1;
}

void WriteSampleHeader(ByteWriter& out, const XmSample& sample, std::uint32_t size) {
    const std::uint32_t unit = BytesPerValue(sample);
    ByteWriter header;
    // Lengths and loop bounds given in samples are multiplied by the value size: a 16-bit sample
    // with 100 values and loopStart 10 writes length 200 and loop start 20. lengthBytes is written
    // as given, unscaled.
    header.U32(sample.lengthBytes.value_or(static_cast<std::uint32_t>(sample.data.size()) * unit));
    header.U32(sample.loopStart * unit);
    header.U32(sample.loopLength * unit);
    header.U8(sample.volume);
    header.U8(static_cast<std::uint8_t>(sample.finetune));
    // The sixteen-bit flag shares this byte with the loop type bits.
    header.U8(static_cast<std::uint8_t>(sample.loopType |
                                        (sample.bits == 16 ? xm::SixteenBitSample : 0)));
    header.U8(sample.panning);
    header.U8(static_cast<std::uint8_t>(sample.relativeNote));
    header.U8(0); // reserved
    header.Text(sample.name, xm::SampleNameLength);
    out.AppendSized(header.bytes, size);
}

// Each value is stored as its difference to the one before.
void WriteSampleData(ByteWriter& out, const XmSample& sample) {
    // Starting from 0 makes the first stored value the first sample itself; 8-bit data {0, 64,
    // 127, 64} is stored as 0, 64, 63, 193.
    std::int16_t previous = 0;
    for (std::int16_t value : sample.data) {
        // The difference is computed in int and wraps modulo 2^16; the 8-bit path keeps only the
        // low byte.
        const auto delta = static_cast<std::uint16_t>(value - previous);
        if (sample.bits == 16)
            out.U16(delta);
        else
            out.U8(static_cast<std::uint8_t>(delta));
        previous = value;
    }
}

void WriteInstrument(ByteWriter& out, const XmInstrument& instrument) {
    // Without samples the header ends after the sample count; an overridden sampleCount does not
    // bring back the rest of the header.
    const bool hasSamples = !instrument.samples.empty();
    const std::uint32_t headerSize = instrument.headerSize.value_or(
        hasSamples ? xm::InstrumentHeaderSize : xm::ShortInstrumentHeaderSize);
    const std::uint32_t sampleHeaderSize =
        instrument.sampleHeaderSize.value_or(xm::SampleHeaderSize);

    ByteWriter header;
    header.U32(headerSize);
    header.Text(instrument.name, xm::InstrumentNameLength);
    header.U8(0); // type
    header.U16(
        instrument.sampleCount.value_or(static_cast<std::uint16_t>(instrument.samples.size())));
    if (hasSamples) {
        header.U32(sampleHeaderSize);
        header.Append({std::begin(instrument.keymap), std::end(instrument.keymap)});
        WriteEnvelopePoints(header, instrument.volumeEnvelope);
        WriteEnvelopePoints(header, instrument.panningEnvelope);
        header.U8(PointCount(instrument.volumeEnvelope));
        header.U8(PointCount(instrument.panningEnvelope));
        // Sustain point, loop start and loop end are written as a three-byte group for the volume
        // envelope, then for the panning envelope.
        for (const XmEnvelope* envelope :
             {&instrument.volumeEnvelope, &instrument.panningEnvelope}) {
            header.U8(envelope->sustainPoint);
            header.U8(envelope->loopStart);
            header.U8(envelope->loopEnd);
        }
        header.U8(instrument.volumeEnvelope.type);
        header.U8(instrument.panningEnvelope.type);
        header.U8(instrument.vibratoType);
        header.U8(instrument.vibratoSweep);
        header.U8(instrument.vibratoDepth);
        header.U8(instrument.vibratoRate);
        header.U16(instrument.fadeout);
    }
    out.AppendSized(header.bytes, headerSize);

    // Every sample header precedes any sample data, both in the samples' order, and each header is
    // sized to the instrument's sampleHeaderSize.
    for (const XmSample& sample : instrument.samples)
        WriteSampleHeader(out, sample, sampleHeaderSize);
    for (const XmSample& sample : instrument.samples)
        WriteSampleData(out, sample);
}

std::uint8_t* FieldAt(std::vector<std::uint8_t>& bytes, std::size_t offset, std::size_t size) {
    // Rejects a field that would run past the end instead of writing outside the vector.
    if (offset + size > bytes.size())
        throw std::out_of_range("a field beyond the module's bytes");
    return bytes.data() + offset;
}

} // namespace

void PackCell(std::vector<std::uint8_t>& out, const XmCell& cell) {
    const std::uint8_t fields[] = {cell.note, cell.instrument, cell.volume, cell.effect,
                                   cell.parameter};
    // The plain five-byte form needs every field nonzero and a note without the PackedCell bit,
    // because a first byte with that bit is read as flags.
    if (std::all_of(std::begin(fields), std::end(fields), [](auto field) { return field != 0; }) &&
        cell.note < xm::PackedCell) {
        out.insert(out.end(), std::begin(fields), std::end(fields));
        return;
    }
    const std::uint8_t follows[] = {xm::NoteFollows, xm::InstrumentFollows, xm::VolumeFollows,
                                    xm::EffectFollows, xm::ParameterFollows};
    // A cell with note 49 and instrument 1 only gives PackedCell|NoteFollows|InstrumentFollows,
    // then 49, then 1.
    std::uint8_t flags = xm::PackedCell;
    for (int i = 0; i < 5; ++i)
        flags |= fields[i] != 0 ? follows[i] : 0;
    out.push_back(flags);
    for (std::uint8_t field : fields) {
        if (field != 0)
            out.push_back(field);
    }
}

std::vector<std::uint8_t> WriteXm(const XmModule& module) {
    ByteWriter out;
    WriteModuleHeader(out, module);
    for (const XmPattern& pattern : module.patterns)
        WritePattern(out, pattern, module.channelCount);
    for (const XmInstrument& instrument : module.instruments)
        WriteInstrument(out, instrument);
    return out.bytes;
}

// The instrument keeps all default header fields, and the module has orders {0} and no patterns,
// so its pattern count is 0.
XmModule ModuleWithSamples(std::vector<XmSample> samples) {
    XmModule module;
    module.instruments.resize(1);
    module.instruments[0].samples = std::move(samples);
    return module;
}

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value) {
    // Stored little-endian at offset; throws std::out_of_range when offset plus 2 passes the end.
    format::StoreU16(FieldAt(bytes, offset, 2), value);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value) {
    // Same as PutU16 for a four-byte field.
    format::StoreU32(FieldAt(bytes, offset, 4), value);
}

} // namespace xmwriter
