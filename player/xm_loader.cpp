#include "xm_loader.h"

#include "engine.h"
#include "format/xm_layout.h"
#include "module_names.h"
#include "music_channel.h"
#include "song_memory.h"
#include "xm_instrument.h"
#include "xm_reader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <new>

namespace kavrin {

namespace {

namespace xm = format::xm;

constexpr std::uint16_t DefaultBpm = 125;
constexpr int MaxPatterns = 256;
constexpr int MaxPatternRows = 256;
constexpr int MissingPatternRows = 64;
constexpr int MaxInstruments = 128;

// The counts that the header gives for what follows it.
struct StoredCounts {
    std::uint16_t channels;
    std::uint16_t patterns;
    std::uint16_t instruments;
};

// Each limit here is pinned by a case of XmLimits.SongHeaderIsKeptPlayable.
void KeepSongInLimits(Song* song, std::uint16_t storedChannels) {
    song->songLength = std::clamp<std::uint16_t>(song->songLength, 1, MaxOrders);
    if (song->restartPosition >= song->songLength)
        song->restartPosition = 0;
    song->channelCount = std::min<std::uint16_t>(storedChannels, MaxChannels);
    if (song->defaultBpm == 0)
        song->defaultBpm = DefaultBpm;
}

StoredCounts ReadSongHeader(XmReader& reader, Song* song) {
    SeekTo(reader, xm::HeaderSizeOffset);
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
    SeekTo(reader, std::int64_t{xm::HeaderSizeOffset} + headerSize);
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
    if (first & xm::PackedCell) {
        if (first & xm::NoteFollows)
            cell.note = ReadU8(reader);
        if (first & xm::InstrumentFollows)
            cell.instrument = ReadU8(reader);
        if (first & xm::VolumeFollows)
            cell.volumeColumn = ReadU8(reader);
        if (first & xm::EffectFollows)
            cell.effect = ReadU8(reader);
        if (first & xm::ParameterFollows)
            cell.parameter = ReadU8(reader);
    } else {
        cell.note = first;
        cell.instrument = ReadU8(reader);
        cell.volumeColumn = ReadU8(reader);
        cell.effect = ReadU8(reader);
        cell.parameter = ReadU8(reader);
    }
    if (cell.note == xm::KeyOffNote)
        cell.note = KeyOff;
    // Pinned by XmLoader.PackedCellsUnpack (instruments 128 and 129).
    if (cell.instrument > MaxInstruments)
        cell.instrument = 0;
    return cell;
}

// What a stored pattern's header says: its rows, the rows the Song keeps, and whether cells follow.
struct PatternHeader {
    int rows; // as stored
    int keptRows;
    std::uint16_t packedSize; // bytes of cells that follow, 0 for none
};

PatternHeader ReadPatternHeader(XmReader& reader) {
    ReadU32(reader); // header length
    ReadU8(reader);  // packing type
    int rows = ReadU16(reader);
    std::uint16_t packedSize = ReadU16(reader);
    // Pinned by XmLimits.PatternRowsAreKeptBetweenOneAnd256.
    return {rows, std::clamp(rows, 1, MaxPatternRows), packedSize};
}

// Unpacks a stored pattern's cells into pattern, or reads past them when pattern is null. Each
// cell takes at least one byte, so unpacking ends with the file.
void UnpackCells(XmReader& reader, const PatternHeader& header, Pattern* pattern, int channelCount,
                 int storedChannels) {
    if (header.packedSize == 0)
        return;
    for (int row = 0; row < header.rows; ++row) {
        for (int channel = 0; channel < storedChannels; ++channel) {
            // Pinned by TruncatedModule.EveryPrefixLoadsOrFailsCleanly.
            if (BytesLeft(reader) == 0) {
                NoteCut(reader);
                return;
            }
            NoteCell cell = ReadCell(reader);
            // Pinned by XmLimits.ChannelsBeyond32AreReadAndDropped.
            if (pattern && row < header.keptRows && channel < channelCount)
                pattern->cells[row * channelCount + channel] = cell;
        }
    }
}

std::size_t CellBytes(int rows, int channelCount) {
    return static_cast<std::size_t>(rows) * channelCount * sizeof(NoteCell);
}

std::uint8_t AllocateCells(Song* song, Pattern* pattern, int rows) {
    pattern->rows = rows;
    pattern->cells =
        static_cast<NoteCell*>(SongAllocate(song, CellBytes(rows, song->channelCount), 1));
    return pattern->cells != nullptr;
}

int KeptPatternCount(const StoredCounts& stored) {
    // Pinned by XmLimits.PatternsBeyond256AreReadPast.
    return std::min<int>(stored.patterns, MaxPatterns);
}

int InstrumentCount(const StoredCounts& stored) {
    // Pinned by XmLimits.CountsNoFileCouldFillAreNotAllocated.
    return std::min<int>(stored.instruments, MaxInstruments);
}

std::uint8_t ReadPatterns(XmReader& reader, Song* song, const StoredCounts& stored) {
    int keptCount = KeptPatternCount(stored);
    int patternCount = std::max(keptCount, song->referencedPatternCount);
    song->patterns = SongAllocate<Pattern>(song, patternCount);
    if (!song->patterns)
        return 0;
    song->patternCount = patternCount;
    for (int i = 0; i < stored.patterns; ++i) {
        reader.part = {FilePart::Pattern, i};
        Pattern* kept = i < keptCount ? &song->patterns[i] : nullptr;
        PatternHeader header = ReadPatternHeader(reader);
        if (kept && !AllocateCells(song, kept, header.keptRows))
            return 0;
        UnpackCells(reader, header, kept, song->channelCount, stored.channels);
    }
    // Patterns that the order table names but the file does not hold play as empty patterns.
    for (int i = keptCount; i < patternCount; ++i) {
        if (!AllocateCells(song, &song->patterns[i], MissingPatternRows))
            return 0;
    }
    return 1;
}

std::uint8_t ReadInstruments(XmReader& reader, Song* song, const StoredCounts& stored) {
    int count = InstrumentCount(stored);
    if (count == 0)
        return 1;
    song->instruments = SongAllocate<Instrument>(song, count);
    if (!song->instruments)
        return 0;
    if (reader.names) {
        reader.names->instruments.reset(new (std::nothrow) InstrumentNames[count]());
        if (!reader.names->instruments)
            return 0;
    }
    song->instrumentCount = static_cast<std::uint16_t>(count);
    for (int i = 0; i < count; ++i) {
        reader.part = {FilePart::Instrument, i};
        if (!ReadInstrument(reader, song, i))
            return 0;
    }
    return 1;
}

// What the Song's arena will hold, measured on a copy of the reader at the first pattern: the
// pattern and instrument tables and the cells exactly, and for the samples twice the bytes behind
// the patterns as their headers size them (8-bit data widens to twice its bytes, a 40-byte sample
// header takes a 32-byte record). The arena's rounding of each piece is counted in.
// Pinned by LoaderMemory.HostileHeadersTakeMemoryInProportionToTheFile.
std::size_t ExpectedSongBytes(XmReader reader, const Song& song, const StoredCounts& stored) {
    constexpr std::size_t Rounding = alignof(std::max_align_t);
    reader.names = nullptr; // the loading that follows notes what is missing
    int keptCount = KeptPatternCount(stored);
    int patternCount = std::max(keptCount, song.referencedPatternCount);
    std::size_t bytes =
        patternCount * sizeof(Pattern) + InstrumentCount(stored) * sizeof(Instrument);
    bytes += (2 + patternCount) * Rounding; // the two tables and the cells of each pattern
    for (int i = 0; i < stored.patterns; ++i) {
        PatternHeader header = ReadPatternHeader(reader);
        if (i < keptCount)
            bytes += CellBytes(header.keptRows, song.channelCount);
        // By the stored size, without unpacking: unpacking goes by rows and channels and ends at
        // the same place in a sound file, and an estimate needs no more.
        SeekTo(reader, Position(reader) + header.packedSize);
    }
    bytes += (patternCount - keptCount) * CellBytes(MissingPatternRows, song.channelCount);
    return bytes + 2 * static_cast<std::size_t>(BytesLeft(reader));
}

} // namespace

Song* ParseXm(const std::uint8_t* bytes, std::int64_t size, SampleLoader sampleLoader,
              ModuleNames* names, ParseFailure* failure) {
    auto fail = [failure](ParseFailure why) -> Song* {
        if (failure != nullptr)
            *failure = why;
        return nullptr;
    };
    XmReader reader{bytes, size, 0, names};
    if (size < 0 || !xm::HasSignature(bytes, static_cast<std::size_t>(size)))
        return fail(ParseFailure::Damaged);
    if (names != nullptr) {
        ReadNameAt(reader, xm::TitleOffset, xm::TitleLength, names->title);
        ReadNameAt(reader, xm::TrackerOffset, xm::TrackerLength, names->tracker);
        SeekTo(reader, xm::VersionOffset);
        names->formatVersion = ReadU16(reader);
    }
    // The header's fields, until the rest of the file says how large the Song will be.
    Song header{};
    header.tickCallback = SongTick;
    header.initialGlobalVolume = 64;
    header.sampleLoader = sampleLoader;
    StoredCounts stored = ReadSongHeader(reader, &header);
    // Pinned by XmLimits.ModuleWithoutChannelsIsRefused.
    if (stored.channels == 0)
        return fail(ParseFailure::Damaged);
    CountReferencedPatterns(&header);
    Song* song = SongCreate(ExpectedSongBytes(reader, header, stored));
    if (song == nullptr)
        return fail(ParseFailure::OutOfMemory);
    *song = header;
    if (!ReadPatterns(reader, song, stored) || !ReadInstruments(reader, song, stored)) {
        SongFreeData(song);
        // Beyond what the file holds, only memory can run short.
        return fail(reader.damaged ? ParseFailure::Damaged : ParseFailure::OutOfMemory);
    }
    return song;
}

} // namespace kavrin
