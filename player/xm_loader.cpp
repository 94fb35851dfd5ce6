#include "player/xm_loader.h"

#include "player/engine.h"
#include "player/module_names.h"
#include "player/music_channel.h"
#include "player/xm_instrument.h"
#include "player/xm_reader.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kavrin {

namespace {

constexpr char Signature[] = "Extended Module: ";
constexpr int SignatureLength = sizeof(Signature) - 1;
constexpr int TitleOffset = 17;
constexpr int TitleLength = 20;
constexpr int TrackerOffset = 38;
constexpr int TrackerLength = 20;
constexpr int VersionOffset = 58;
constexpr int HeaderSizeOffset = 60;
constexpr std::uint16_t DefaultBpm = 125;
constexpr int MaxPatterns = 256;
constexpr int MaxPatternRows = 256;
constexpr int MissingPatternRows = 64;
constexpr int MaxInstruments = 128;
constexpr std::uint8_t FileKeyOff = 97;

// The counts that the header gives for what follows it.
struct StoredCounts {
    std::uint16_t channels;
    std::uint16_t patterns;
    std::uint16_t instruments;
};

std::uint8_t HasSignature(XmReader& reader) {
    char bytes[SignatureLength] = {};
    ReadBytes(reader, bytes, SignatureLength);
    return std::memcmp(bytes, Signature, SignatureLength) == 0;
}

void KeepSongInLimits(Song* song, std::uint16_t storedChannels) {
    song->songLength = std::clamp<std::uint16_t>(song->songLength, 1, MaxOrders);
    if (song->restartPosition >= song->songLength)
        song->restartPosition = 0;
    song->channelCount = std::min<std::uint16_t>(storedChannels, MaxChannels);
    if (song->defaultBpm == 0)
        song->defaultBpm = DefaultBpm;
}

StoredCounts ReadSongHeader(XmReader& reader, Song* song) {
    SeekTo(reader, HeaderSizeOffset);
    std::uint32_t headerSize = ReadU32(reader);
    StoredCounts stored{};
    song->songLength = ReadU16(reader);
    song->restartPosition = ReadU16(reader);
    stored.channels = ReadU16(reader);
    stored.patterns = ReadU16(reader);
    stored.instruments = ReadU16(reader);
    song->flags = ReadU16(reader);
    song->defaultSpeed = ReadU16(reader);
    song->defaultBpm = ReadU16(reader);
    ReadBytes(reader, song->orders, MaxOrders);
    SeekTo(reader, std::int64_t{HeaderSizeOffset} + headerSize);
    KeepSongInLimits(song, stored.channels);
    return stored;
}

void CountReferencedPatterns(Song* song) {
    song->referencedPatternCount = 0;
    for (int i = 0; i < song->songLength; ++i)
        song->referencedPatternCount = std::max(song->referencedPatternCount, song->orders[i] + 1);
}

NoteCell ReadCell(XmReader& reader) {
    NoteCell cell{};
    std::uint8_t first = ReadU8(reader);
    if (first & 0x80) {
        if (first & 0x01)
            cell.note = ReadU8(reader);
        if (first & 0x02)
            cell.instrument = ReadU8(reader);
        if (first & 0x04)
            cell.volumeColumn = ReadU8(reader);
        if (first & 0x08)
            cell.effect = ReadU8(reader);
        if (first & 0x10)
            cell.parameter = ReadU8(reader);
    } else {
        cell.note = first;
        cell.instrument = ReadU8(reader);
        cell.volumeColumn = ReadU8(reader);
        cell.effect = ReadU8(reader);
        cell.parameter = ReadU8(reader);
    }
    if (cell.note == FileKeyOff)
        cell.note = KeyOff;
    if (cell.instrument > MaxInstruments)
        cell.instrument = 0;
    return cell;
}

std::uint8_t AllocateCells(Pattern* pattern, int rows, int channelCount) {
    pattern->rows = rows;
    pattern->cells = static_cast<NoteCell*>(
        std::calloc(static_cast<std::size_t>(rows) * channelCount, sizeof(NoteCell)));
    return pattern->cells != nullptr;
}

// Reads one stored pattern into pattern, or past it when pattern is null. Each cell takes at
// least one byte, so unpacking ends with the file.
std::uint8_t ReadPattern(XmReader& reader, Pattern* pattern, int channelCount, int storedChannels) {
    ReadU32(reader); // header length
    ReadU8(reader);  // packing type
    int rows = ReadU16(reader);
    std::uint16_t packedSize = ReadU16(reader);
    int keptRows = std::clamp(rows, 1, MaxPatternRows);
    if (pattern && !AllocateCells(pattern, keptRows, channelCount))
        return 0;
    if (packedSize == 0)
        return 1;
    for (int row = 0; row < rows; ++row) {
        for (int channel = 0; channel < storedChannels; ++channel) {
            if (BytesLeft(reader) == 0)
                return 1;
            NoteCell cell = ReadCell(reader);
            if (pattern && row < keptRows && channel < channelCount)
                pattern->cells[row * channelCount + channel] = cell;
        }
    }
    return 1;
}

std::uint8_t ReadPatterns(XmReader& reader, Song* song, const StoredCounts& stored) {
    int keptCount = std::min<int>(stored.patterns, MaxPatterns);
    int patternCount = std::max(keptCount, song->referencedPatternCount);
    song->patterns = static_cast<Pattern*>(std::calloc(patternCount, sizeof(Pattern)));
    if (!song->patterns)
        return 0;
    song->patternCount = patternCount;
    for (int i = 0; i < stored.patterns; ++i) {
        Pattern* kept = i < keptCount ? &song->patterns[i] : nullptr;
        if (!ReadPattern(reader, kept, song->channelCount, stored.channels))
            return 0;
    }
    // Patterns that the order table names but the file does not hold play as empty patterns.
    for (int i = keptCount; i < patternCount; ++i) {
        if (!AllocateCells(&song->patterns[i], MissingPatternRows, song->channelCount))
            return 0;
    }
    return 1;
}

std::uint8_t ReadInstruments(XmReader& reader, Song* song, const StoredCounts& stored) {
    int count = std::min<int>(stored.instruments, MaxInstruments);
    if (count == 0)
        return 1;
    song->instruments = static_cast<Instrument*>(std::calloc(count, sizeof(Instrument)));
    if (!song->instruments)
        return 0;
    song->instrumentCount = static_cast<std::uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        if (!ReadInstrument(reader, &song->instruments[i], song->sampleLoader, i))
            return 0;
    }
    return 1;
}

} // namespace

std::uint8_t ParseXm(Song* song, ModuleStream* stream, ModuleNames* names) {
    XmReader reader = XmReaderOpen(stream);
    reader.names = names;
    if (!HasSignature(reader))
        return 0;
    if (names != nullptr) {
        ReadNameAt(reader, TitleOffset, TitleLength, names->title);
        ReadNameAt(reader, TrackerOffset, TrackerLength, names->tracker);
        SeekTo(reader, VersionOffset);
        names->formatVersion = ReadU16(reader);
    }
    song->tickCallback = SongTick;
    song->initialGlobalVolume = 64;
    StoredCounts stored = ReadSongHeader(reader, song);
    if (stored.channels == 0)
        return 0;
    CountReferencedPatterns(song);
    return ReadPatterns(reader, song, stored) && ReadInstruments(reader, song, stored);
}

} // namespace kavrin
