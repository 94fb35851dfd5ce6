// The records of a loaded module: the Song with its patterns, instruments and samples, already
// decoded for the engine and the mixer, and the Song's play state.
#pragma once

#include "format/xm_layout.h"

#include <cstdint>

struct Song;

// Writes byteCount bytes of plain (not delta-coded) PCM into destination; does not read the
// stream. bits is 8 or 16; indexes count from 0. The result is ignored.
using SampleLoader = int (*)(void* destination, std::int32_t byteCount, std::int32_t bits,
                             std::int32_t instrumentIndex, std::int32_t sampleIndex);

enum : std::uint8_t { KeyOff = 255 };

struct NoteCell {
    std::uint8_t note;         // 0 none, 1..96 a note, KeyOff
    std::uint8_t instrument;   // 0 none, 1..128
    std::uint8_t volumeColumn; // as stored
    std::uint8_t effect;       // as stored
    std::uint8_t parameter;    // as stored
};
static_assert(sizeof(NoteCell) == 5, "patterns are arrays of 5-byte cells");

struct Pattern {
    std::int32_t rows;
    NoteCell* cells; // rows x channelCount, row by row
};

struct EnvelopePoint {
    std::uint16_t position; // tick
    std::uint16_t value;
};

enum : std::uint8_t { NoLoop = 1, ForwardLoop = 2, PingPongLoop = 4 };

struct Sample {
    std::int16_t* data; // length values, then 8 more (the guard value and zeros); null when empty
    std::uint32_t length;
    std::uint32_t loopStart;
    std::uint32_t loopLength; // without a loop: loopStart 0, loopLength = length
    std::uint8_t volume;      // 0..64
    std::int8_t finetune;
    std::int32_t panning; // 0..255
    std::uint8_t bits;    // 8 or 16 as stored; 16 once loaded
    std::uint8_t loopMode;
    std::int8_t relativeNote;
};

// Envelope type bits, as the file stores them.
using format::xm::EnvelopeLoop;
using format::xm::EnvelopeOn;
using format::xm::EnvelopeSustain;

constexpr int MaxSamplesPerInstrument = 16;
constexpr int MaxEnvelopePoints = format::xm::EnvelopePoints;
constexpr int KeymapNotes = format::xm::KeymapNotes;

struct Instrument {
    std::int32_t sampleCount;                 // 0..16
    Sample* samples[MaxSamplesPerInstrument]; // beyond sampleCount: &EmptySample
    std::uint8_t keymap[KeymapNotes];         // sample slot per note
    EnvelopePoint volumeEnvelope[MaxEnvelopePoints];
    EnvelopePoint panningEnvelope[MaxEnvelopePoints];
    std::uint8_t volumePointCount;
    std::uint8_t panningPointCount;
    std::uint8_t volumeSustainPoint;
    std::uint8_t volumeLoopStart;
    std::uint8_t volumeLoopEnd;
    std::uint8_t panningSustainPoint;
    std::uint8_t panningLoopStart;
    std::uint8_t panningLoopEnd;
    std::uint8_t volumeType;
    std::uint8_t panningType;
    std::uint8_t vibratoType;
    std::uint8_t vibratoSweep;
    std::uint8_t vibratoDepth;
    std::uint8_t vibratoRate;
    std::uint16_t fadeout; // twice the file's value
    // The type bits before envelopes of fewer than two points were switched off: the ft2
    // profile keeps a one-point envelope on.
    std::uint8_t volumeTypeAsStored;
    std::uint8_t panningTypeAsStored;
};

// Song flag bits.
enum : std::uint16_t { LinearFrequencies = 1 };

constexpr int MaxOrders = 256;

// How a Song plays. ProfileSeed, the default of a loaded Song, is this player's own dialect,
// kept bit for bit; ProfileFt2 plays the XM format as FastTracker 2 does.
enum : std::uint8_t { ProfileSeed = 0, ProfileFt2 = 1 };

struct Song {
    Pattern* patterns;
    Instrument* instruments;
    std::int32_t samplesToNextTick;
    std::int32_t samplesPerTick;
    std::uint16_t songLength;
    std::uint16_t restartPosition;
    std::uint16_t channelCount; // at most 32
    std::int32_t referencedPatternCount;
    std::int32_t patternCount;
    std::uint16_t instrumentCount;
    std::uint16_t flags;
    std::uint16_t defaultSpeed;
    std::uint16_t defaultBpm;
    std::uint8_t orders[MaxOrders];
    std::uint8_t initialGlobalVolume;
    std::int32_t globalVolume;
    std::uint8_t globalVolumeSlide;
    std::int32_t tick;
    std::int32_t speed;
    std::int32_t bpm;
    std::int32_t row;
    std::int32_t orderPosition;
    std::int32_t nextRow;
    std::int32_t nextOrder;
    void (*tickCallback)(Song* song);
    SampleLoader sampleLoader;
    std::uint8_t profile; // ProfileSeed or ProfileFt2; set before SongPlay
    // The ft2 profile's pattern delay (EEx): the times the row is still to be played again, and
    // whether the row being played now is such a repeat.
    std::int32_t rowRepeats;
    std::uint8_t repeatingRow;
};
