// The layout of an XM module: a fixed header, the song header (whose size field counts itself),
// then each pattern (a header and packed cells), then each instrument (a header, its sample
// headers, the samples' delta-coded data). Every number is little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace format::xm {

// The fixed header: signature, title, 0x1A, tracker name, version.
constexpr char Signature[] = "Extended Module: ";
constexpr std::size_t SignatureLength = sizeof Signature - 1;
constexpr std::size_t TitleOffset = 17;
constexpr std::size_t TitleLength = 20;
constexpr std::uint8_t TitleEndMark = 0x1A;
constexpr std::size_t TrackerOffset = 38;
constexpr std::size_t TrackerLength = 20;
constexpr std::size_t VersionOffset = 58;

inline bool HasSignature(const std::uint8_t* bytes, std::size_t size) {
    return size >= SignatureLength && std::memcmp(bytes, Signature, SignatureLength) == 0;
}

// The song header's fields; the first pattern starts at HeaderSizeOffset + the header size.
constexpr std::size_t HeaderSizeOffset = 60;
constexpr std::size_t SongLengthOffset = 64;
constexpr std::size_t RestartPositionOffset = 66;
constexpr std::size_t ChannelCountOffset = 68;
constexpr std::size_t PatternCountOffset = 70;
constexpr std::size_t InstrumentCountOffset = 72;
constexpr std::size_t FlagsOffset = 74;
constexpr std::size_t SpeedOffset = 76;
constexpr std::size_t BpmOffset = 78;
constexpr std::size_t OrdersOffset = 80;
constexpr std::size_t OrderTableLength = 256;
// What trackers write: the fields above and the whole order table.
constexpr std::uint32_t SongHeaderSize = 276;

// A pattern: header size, packing type, rows, packed size; the packed cells follow.
constexpr std::uint32_t PatternHeaderSize = 9;
// A cell is either five bytes (note, instrument, volume, effect, parameter) or a byte with
// PackedCell set and a bit for each of those fields that follows, in that order.
enum : std::uint8_t {
    PackedCell = 0x80,
    NoteFollows = 0x01,
    InstrumentFollows = 0x02,
    VolumeFollows = 0x04,
    EffectFollows = 0x08,
    ParameterFollows = 0x10,
};
// Notes 1..96 are C-0..B-7; 97 releases the note.
constexpr std::uint8_t KeyOffNote = 97;

// An instrument: header size, name, type, sample count; with samples the rest follows (sample
// header size, keymap, envelopes, vibrato, fade-out) up to the full size.
constexpr std::size_t InstrumentNameLength = 22;
constexpr std::size_t InstrumentNameAndTypeBytes = InstrumentNameLength + 1;
constexpr std::uint32_t ShortInstrumentHeaderSize = 29;
constexpr std::uint32_t InstrumentHeaderSize = 263;
constexpr std::size_t KeymapNotes = 96;
constexpr std::size_t EnvelopePoints = 12; // stored points, (tick, value) each
// Envelope type bits.
enum : std::uint8_t { EnvelopeOn = 1, EnvelopeSustain = 2, EnvelopeLoop = 4 };

// A sample header: length, loop start, loop length (all in bytes), volume, finetune, type,
// panning, relative note, a reserved byte, the name.
constexpr std::uint32_t SampleHeaderSize = 40;
constexpr std::size_t SampleNameOffset = 18;
constexpr std::size_t SampleNameLength = 22;
// Sample type bits: the loop in the low two, the sample's width.
enum : std::uint8_t { ForwardLoopBits = 1, PingPongLoopBits = 2, SixteenBitSample = 0x10 };

} // namespace format::xm
