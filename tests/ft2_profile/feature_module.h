// Tiny XM modules that each show one playback feature: a looped sine, two channels, speed 6 and
// 125 BPM (882 frames a tick at 44100 Hz), one pattern with the feature on a few rows.
#pragma once

#include "xmwriter/xm_writer.h"

#include <cstdint>
#include <vector>

namespace ft2cases {

using xmwriter::XmCell;
using xmwriter::XmEnvelope;
using xmwriter::XmInstrument;

// Notes as the pattern stores them.
constexpr std::uint8_t C4 = 49;
constexpr std::uint8_t E4 = 53;
constexpr std::uint8_t G4 = 56;
constexpr std::uint8_t C5 = 61;
constexpr std::uint8_t KeyOff = format::xm::KeyOffNote;

// Instrument numbers. Sine: a 16-frame sine cycle looped over its whole length (C-4 plays it at
// 522.7 Hz). QuietStart: the same sine at a quarter of the amplitude for its first 256 frames
// (1.4 ticks at C-4), then at full amplitude, looped over frames 256..1280 and 256 frames more
// after the loop's end: a restart, a sample offset or a kept sample shows in the level, and an
// offset can lie between the loop's end and the sample's. SoftSine: Sine's sample with the
// defaults volume 32 and panning 0x40.
constexpr std::uint8_t Sine = 1;
constexpr std::uint8_t QuietStart = 2;
constexpr std::uint8_t SoftSine = 3;

// The effect letters of the XM format.
enum Effect : std::uint8_t {
    Arpeggio = 0x0,
    PortaUp = 0x1,
    PortaDown = 0x2,
    TonePorta = 0x3,
    Vibrato = 0x4,
    Tremolo = 0x7,
    SetPanning = 0x8,
    SampleOffset = 0x9,
    VolumeSlide = 0xA,
    SetVolume = 0xC,
    Extended = 0xE,
    SetSpeed = 0xF,
    GlobalVolume = 0x10,      // G
    GlobalVolumeSlide = 0x11, // H
    KeyOffAt = 0x14,          // K
    EnvelopePosition = 0x15,  // L
    PanningSlide = 0x19,      // P
    MultiRetrig = 0x1B,       // R
};

// Volume column bytes: Volume(v) sets v (0..64); the others take their nibble.
constexpr std::uint8_t Volume(int volume) {
    return static_cast<std::uint8_t>(0x10 + volume);
}
constexpr std::uint8_t VolumeColumn(int kind, int nibble) {
    return static_cast<std::uint8_t>(kind << 4 | nibble);
}

struct PlacedCell {
    int row;
    int channel;
    XmCell cell;
};

struct FeatureModule {
    int rows = 8;
    std::vector<PlacedCell> cells{};
    bool amigaTable = false;
    // Changes instrument Sine (envelopes, auto-vibrato, fade-out) for the cases that need it.
    void (*shapeSine)(XmInstrument&) = nullptr;
};

std::vector<std::uint8_t> WriteFeatureModule(const FeatureModule& module);

} // namespace ft2cases
