// Writes XM module bytes: for the music generator, and for loader tests, so that a test shows the
// bytes that matter and not a file.
// Fill an XmModule (every field has the usual default) and call WriteXm:
//
//   XmModule module;
//   module.channelCount = 2;
//   module.orders = {0};
//   XmPattern pattern{.rows = 4};
//   pattern.cells.resize(4 * 2);
//   pattern.cells[0] = {.note = 49, .instrument = 1};
//   module.patterns = {pattern};
//   XmInstrument instrument;
//   instrument.samples.push_back({.data = {0, 64, 127, 64}, .bits = 8, .loopType = 1,
//                                 .loopStart = 0, .loopLength = 4});
//   module.instruments = {instrument};
//   std::vector<std::uint8_t> bytes = WriteXm(module);
//
// Counts (orders, patterns, instruments, samples) come from the vectors unless overridden, and
// cells are packed the way trackers pack them. Sample data is delta-coded, 8 or 16 bits. To test
// malformed files, override a count or a header size, give a pattern raw packed bytes, or patch the
// result with PutU16/PutU32 at the offsets format/xm_layout.h names.
#pragma once

#include "format/xm_layout.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace xmwriter {

namespace xm = format::xm;

struct XmCell {
    std::uint8_t note = 0; // 1..96, xm::KeyOffNote
    std::uint8_t instrument = 0;
    std::uint8_t volume = 0;
    std::uint8_t effect = 0;
    std::uint8_t parameter = 0;
};

struct XmPattern {
    std::uint16_t rows = 64;
    std::vector<XmCell> cells{}; // rows x channelCount, row by row; missing cells are empty
    std::optional<std::vector<std::uint8_t>> packed{}; // written instead of packing the cells
};

struct XmSample {
    std::vector<std::int16_t> data{}; // plain values; an 8-bit sample holds -128..127
    std::uint8_t bits = 8;
    std::uint8_t loopType = 0;    // 0 none, xm::ForwardLoopBits or xm::PingPongLoopBits
    std::uint32_t loopStart = 0;  // in samples; written in bytes
    std::uint32_t loopLength = 0; // in samples; written in bytes
    std::uint8_t volume = 64;
    std::int8_t finetune = 0;
    std::uint8_t panning = 128;
    std::int8_t relativeNote = 0;
    std::string name{};
    std::optional<std::uint32_t> lengthBytes{}; // header's length instead of the data's
};

struct XmEnvelope {
    std::vector<std::pair<std::uint16_t, std::uint16_t>> points{}; // (tick, value), at most 12
    std::uint8_t sustainPoint = 0;
    std::uint8_t loopStart = 0;
    std::uint8_t loopEnd = 0;
    std::uint8_t type = 0;                    // xm::EnvelopeOn, EnvelopeSustain, EnvelopeLoop
    std::optional<std::uint8_t> pointCount{}; // instead of points.size()
};

struct XmInstrument {
    std::string name{};
    std::vector<XmSample> samples{};
    std::uint8_t keymap[xm::KeymapNotes] = {};
    XmEnvelope volumeEnvelope{};
    XmEnvelope panningEnvelope{};
    std::uint8_t vibratoType = 0;
    std::uint8_t vibratoSweep = 0;
    std::uint8_t vibratoDepth = 0;
    std::uint8_t vibratoRate = 0;
    std::uint16_t fadeout = 0;
    std::optional<std::uint16_t> sampleCount{};      // instead of samples.size()
    std::optional<std::uint32_t> headerSize{};       // default 263 with samples, 29 without
    std::optional<std::uint32_t> sampleHeaderSize{}; // default 40
};

struct XmModule {
    std::string name = "test";
    std::string tracker = "xm writer";
    std::uint16_t version = 0x0104;
    std::uint32_t headerSize = xm::SongHeaderSize; // counted from the header size field itself
    std::uint16_t restartPosition = 0;
    std::uint16_t channelCount = 4;
    std::uint16_t flags = 1; // linear frequency table
    std::uint16_t defaultSpeed = 6;
    std::uint16_t defaultBpm = 125;
    std::vector<std::uint8_t> orders = {0}; // at most 256
    std::vector<XmPattern> patterns{};
    std::vector<XmInstrument> instruments{};
    std::optional<std::uint16_t> songLength{};      // instead of orders.size()
    std::optional<std::uint16_t> patternCount{};    // instead of patterns.size()
    std::optional<std::uint16_t> instrumentCount{}; // instead of instruments.size()
};

std::vector<std::uint8_t> WriteXm(const XmModule& module);

// The default module with one instrument that holds the given samples.
XmModule ModuleWithSamples(std::vector<XmSample> samples);

// The XM packing of one cell: the note and four bytes when all five are set, otherwise a flag
// byte (xm::PackedCell | one bit per field present) followed by the present fields.
void PackCell(std::vector<std::uint8_t>& out, const XmCell& cell);

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value);
void PutU32(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value);

} // namespace xmwriter
