// Notes, effect numbers, volume-column bytes and a builder that fills one pattern.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmCell;
using xmwriter::XmPattern;

enum Effect : uint8_t {
    Arpeggio = 0,
    PortaUp = 1,
    PortaDown = 2,
    TonePorta = 3,
    Vibrato = 4,
    TonePortaSlide = 5,
    VibratoSlide = 6,
    Tremolo = 7,
    SetPanning = 8,
    SampleOffset = 9,
    VolumeSlide = 10,
    PositionJump = 11,
    SetVolume = 12,
    PatternBreak = 13,
    SpeedTempo = 15,
    GlobalVolume = 16,
    GlobalVolumeSlide = 17,
    KeyOffEffect = 20,
    EnvelopePosition = 21,
    PanningSlide = 25,
    MultiRetrig = 27,
    Tremor = 29,
    ExtraFinePorta = 33,
};

constexpr uint8_t KeyOffNote = 97;

// Volume-column bytes: VolumeSet takes 0..64; the other commands carry 0..15 in the low nibble.
enum VolumeCommand : uint8_t {
    VolumeDown = 0x60,
    VolumeUp = 0x70,
    VibratoSpeed = 0xA0,
    VibratoDepth = 0xB0,
    PanningSet = 0xC0,
    PortaTo = 0xF0,
};
constexpr uint8_t VolumeSet(int volume) {
    return static_cast<uint8_t>(0x10 + volume);
}
constexpr uint8_t VolumeColumn(VolumeCommand command, int value) {
    return static_cast<uint8_t>(command + value);
}

// "C-4", "G#5": the XM note number (C-0 = 1). Throws on anything else.
uint8_t NoteNumber(std::string_view name);

class PatternBuilder {
  public:
    PatternBuilder(int channelCount, int rows);

    int Rows() const { return pattern.rows; }
    XmCell& At(int row, int channel);
    void Note(int row, int channel, uint8_t note, uint8_t instrument, uint8_t volume = 0);
    void Effect(int row, int channel, uint8_t effect, uint8_t parameter);
    // Puts a song-wide effect (speed, global volume, jumps) into the first free effect slot.
    void SongEffect(int row, uint8_t effect, uint8_t parameter);
    XmPattern Take() { return std::move(pattern); }

  private:
    int channelCount;
    XmPattern pattern;
};

} // namespace musicgen
