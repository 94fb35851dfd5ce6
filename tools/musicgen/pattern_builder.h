// Notes, effect numbers, volume-column bytes and a builder that fills one pattern.
#pragma once

#include <cstdint>
#include <string_view>

#include "format/xm_effects.h"
#include "xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmCell;
using xmwriter::XmPattern;

// Effects and volume commands by the file's names.
using enum format::xm::Effect;
using enum format::xm::VolumeCommand;
using format::xm::KeyOffNote;

// Volume-column bytes: VolumeSet takes 0..64; the other commands carry 0..15 in the low nibble.
constexpr uint8_t VolumeSet(int volume) {
    return static_cast<uint8_t>(format::xm::VolumeColumnSetVolume + volume);
}
constexpr uint8_t VolumeColumn(format::xm::VolumeCommand command, int value) {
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
