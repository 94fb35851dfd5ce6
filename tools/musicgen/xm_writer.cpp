/*
 * Serialises an XmModule into XM bytes in one pass: the header and order table, then each pattern
 * packed cell by cell, then each instrument with all its sample headers followed by its sample
 * data. ByteWriter appends little-endian integers and fixed-width, zero-padded text to one growing
 * buffer, which EncodeXm takes at the end. Several writers check field limits and throw
 * std::invalid_argument, and then nothing is returned.
 */
#include "xm_writer.h"

#include <algorithm>
#include <stdexcept>

namespace musicgen {
namespace {

// 276 = 4 for this field + eight 16-bit fields (16) + 256 order bytes.
constexpr uint32_t kHeaderSize = 276; // from the header size field to the end of the orders
// 263 = the 29 bytes of an empty header + 4 (sample header size) + 96 keymap + 2 * 48 envelope
// points + 2 counts + 6 sustain and loop indexes + 2 types + 4 vibrato + 2 fade-out + 22 reserved.
constexpr uint32_t kInstrumentHeaderSize = 263; // with the sample-related part
constexpr uint32_t kEmptyInstrumentHeaderSize = 29;
// 40 = three 32-bit lengths (12) + six single bytes + a 22-byte name.
constexpr uint32_t kSampleHeaderSize = 40;

class ByteWriter {
  public:
    void U8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    // Little-endian: U16(0x0104) writes 0x04, then 0x01.
    void U16(uint32_t value) {
        U8(value);
        U8(value >> 8);
    }
    void U32(uint32_t value) {
        U16(value);
        U16(value >> 16);
    }
    // Longer text is cut at width and shorter text is padded with zeros; no terminator is added
    // when the text fills the width.
    void Text(const std::string& text, size_t width) {
        for (size_t i = 0; i < width; ++i)
            U8(i < text.size() ? text[i] : 0);
    }
    void Zeros(size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    void Append(const std::vector<uint8_t>& more) {
        bytes_.insert(bytes_.end(), more.begin(), more.end());
    }
    std::vector<uint8_t> Take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

void WriteHeader(ByteWriter& out, const XmModule& module) {
    if (module.orders.empty() || module.orders.size() > 256)
        throw std::invalid_argument("order table must hold 1..256 entries");
    out.Text("Extended Module: ", 17);
    out.Text(module.name, 20);
    out.U8(0x1A);
    out.Text(module.trackerName, 20);
    out.U16(0x0104);
    out.U32(kHeaderSize);
    out.U16(module.orders.size());
    out.U16(module.restartPosition);
    out.U16(module.channelCount);
    out.U16(module.patterns.size());
    out.U16(module.instruments.size());
    out.U16(module.linearPeriods ? 1 : 0);
    out.U16(module.defaultSpeed);
    out.U16(module.defaultBpm);
    // Always 256 order bytes, with unused entries zero, which is what kHeaderSize counts.
    for (size_t i = 0; i < 256; ++i)
        out.U8(i < module.orders.size() ? module.orders[i] : 0);
}

// A full cell is stored as its five bytes; any other cell as a flag byte and the fields present.
void PackCell(ByteWriter& out, const XmCell& cell) {
    const uint8_t fields[5] = {cell.note, cell.instrument, cell.volume, cell.effect,
                               cell.parameter};
    // A cell with only note 49 and instrument 1 has present = 0b00011 and is stored as 0x83, 49,
    // 1; an empty cell is the single byte 0x80.
    uint8_t present = 0;
    for (int i = 0; i < 5; ++i)
        if (fields[i] != 0)
            present |= 1 << i;
    // Here a flag byte would make six bytes instead of five.
    if (present == 0x1F) {
        for (uint8_t field : fields)
            out.U8(field);
        return;
    }
    out.U8(0x80 | present);
    for (int i = 0; i < 5; ++i)
        if (present & (1 << i))
            out.U8(fields[i]);
}

void WritePattern(ByteWriter& out, const XmPattern& pattern, int channelCount) {
    if (pattern.cells.size() != static_cast<size_t>(pattern.rows * channelCount))
        throw std::invalid_argument("pattern cell count does not match rows x channels");
    ByteWriter packed;
    for (const XmCell& cell : pattern.cells)
        PackCell(packed, cell);
    std::vector<uint8_t> data = packed.Take();
    // The packed size goes into a 16-bit field.
    if (data.size() > 0xFFFF)
        throw std::invalid_argument("packed pattern too large");
    // Pattern header: its own length 9 (4 + 1 + 2 + 2), packing type 0, row count and packed size.
    out.U32(9);
    out.U8(0);
    out.U16(pattern.rows);
    out.U16(data.size());
    out.Append(data);
}

void WriteEnvelopePoints(ByteWriter& out, const XmEnvelope& envelope) {
    if (envelope.points.size() > 12)
        throw std::invalid_argument("more than 12 envelope points");
    for (size_t i = 0; i < 12; ++i) {
        // Missing points are written as zeros, so each envelope takes 48 bytes.
        XmEnvelopePoint point = i < envelope.points.size() ? envelope.points[i] : XmEnvelopePoint{};
        out.U16(point.position);
        out.U16(point.value);
    }
}

uint8_t EnvelopeType(const XmEnvelope& envelope) {
    if (envelope.points.empty())
        return 0;
    // Bit 1 means on, 2 sustain, 4 loop: a sustain point and no loop give 3.
    return 1 | (envelope.sustainPoint >= 0 ? 2 : 0) | (envelope.loopStart >= 0 ? 4 : 0);
}

// -1 (none) becomes 0; EnvelopeType's bits say whether the index is used.
uint8_t OrZero(int index) {
    return static_cast<uint8_t>(std::max(index, 0));
}

uint32_t StoredBytes(const XmSample& sample) {
    return sample.data.size() * (sample.sixteenBit ? 2 : 1);
}

void WriteSampleHeader(ByteWriter& out, const XmSample& sample) {
    const uint32_t scale = sample.sixteenBit ? 2 : 1;
    const bool looped = sample.loop != XmLoop::None;
    // Loop start and length are counted in frames here but stored in bytes, so they are doubled
    // for 16-bit data: frames 100 and 50 are written as 200 and 100.
    if (looped && sample.loopStart + sample.loopLength > sample.data.size())
        throw std::invalid_argument("sample loop beyond its data");
    // The loop kind goes in the low bits, and 0x10 marks 16-bit data.
    uint8_t type = sample.loop == XmLoop::Forward ? 1 : sample.loop == XmLoop::PingPong ? 2 : 0;
    if (sample.sixteenBit)
        type |= 0x10;
    out.U32(StoredBytes(sample));
    out.U32(looped ? sample.loopStart * scale : 0);
    out.U32(looped ? sample.loopLength * scale : 0);
    out.U8(sample.volume);
    out.U8(static_cast<uint8_t>(sample.finetune));
    out.U8(type);
    out.U8(sample.panning);
    out.U8(static_cast<uint8_t>(sample.relativeNote));
    out.U8(0);
    out.Text(sample.name, 22);
}

// Sample data is stored as differences from the previous value, wrapping at the stored width.
void WriteSampleData(ByteWriter& out, const XmSample& sample) {
    int previous = 0;
    for (int16_t value : sample.data) {
        // 8-bit storage keeps the high byte of each 16-bit value: 0x1234 becomes 0x12.
        int stored = sample.sixteenBit ? value : value >> 8;
        // In 16-bit, the values 100 and 90 are stored as deltas 100 and -10, written as 0xFFF6.
        int delta = stored - previous;
        previous = stored;
        if (sample.sixteenBit)
            out.U16(static_cast<uint16_t>(delta));
        else
            out.U8(static_cast<uint8_t>(delta));
    }
}

void WriteInstrument(ByteWriter& out, const XmInstrument& instrument) {
    if (instrument.samples.size() > 16)
        throw std::invalid_argument("more than 16 samples");
    const bool hasSamples = !instrument.samples.empty();
    // An instrument without samples stops after its size, name, type and sample count: the 29
    // bytes of kEmptyInstrumentHeaderSize.
    out.U32(hasSamples ? kInstrumentHeaderSize : kEmptyInstrumentHeaderSize);
    out.Text(instrument.name, 22);
    out.U8(0);
    out.U16(instrument.samples.size());
    if (!hasSamples)
        return;
    out.U32(kSampleHeaderSize);
    for (uint8_t slot : instrument.keymap)
        out.U8(slot);
    WriteEnvelopePoints(out, instrument.volumeEnvelope);
    WriteEnvelopePoints(out, instrument.panningEnvelope);
    const XmEnvelope& vol = instrument.volumeEnvelope;
    const XmEnvelope& pan = instrument.panningEnvelope;
    out.U8(vol.points.size());
    out.U8(pan.points.size());
    out.U8(OrZero(vol.sustainPoint));
    out.U8(OrZero(vol.loopStart));
    out.U8(OrZero(vol.loopEnd));
    out.U8(OrZero(pan.sustainPoint));
    out.U8(OrZero(pan.loopStart));
    out.U8(OrZero(pan.loopEnd));
    out.U8(EnvelopeType(vol));
    out.U8(EnvelopeType(pan));
    out.U8(instrument.vibratoType);
    out.U8(instrument.vibratoSweep);
    out.U8(instrument.vibratoDepth);
    out.U8(instrument.vibratoRate);
    out.U16(instrument.fadeout);
    out.Zeros(22);
    // All sample headers come before any sample data, in the same sample order.
    for (const XmSample& sample : instrument.samples)
        WriteSampleHeader(out, sample);
    for (const XmSample& sample : instrument.samples)
        WriteSampleData(out, sample);
}

} // namespace

std::vector<uint8_t> EncodeXm(const XmModule& module) {
    ByteWriter out;
    WriteHeader(out, module);
    for (const XmPattern& pattern : module.patterns)
        WritePattern(out, pattern, module.channelCount);
    for (const XmInstrument& instrument : module.instruments)
        WriteInstrument(out, instrument);
    return out.Take();
}

} // namespace musicgen
