// Notes, effect numbers, volume-column bytes and a builder that fills one pattern.
#pragma once

#include <cstdint>
#include <string_view>

#include "xmwriter/xm_writer.h"

namespace musicgen {

using xmwriter::XmCell;
using xmwriter::XmPattern;

enum Effect : uint8_t {
    kArpeggio = 0,
    kPortaUp = 1,
    kPortaDown = 2,
    kTonePorta = 3,
    kVibrato = 4,
    kTonePortaSlide = 5,
    kVibratoSlide = 6,
    kTremolo = 7,
    kSetPanning = 8,
    kSampleOffset = 9,
    kVolumeSlide = 10,
    kPositionJump = 11,
    kSetVolume = 12,
    kPatternBreak = 13,
    kSpeedTempo = 15,
    kGlobalVolume = 16,
    kGlobalVolumeSlide = 17,
    kKeyOffEffect = 20,
    kEnvelopePosition = 21,
    kPanningSlide = 25,
    kMultiRetrig = 27,
    kTremor = 29,
    kExtraFinePorta = 33,
};

constexpr uint8_t kKeyOffNote = 97;

// Volume-column bytes: VolumeSet takes 0..64; the other commands carry 0..15 in the low nibble.
enum VolumeCommand : uint8_t {
    kVolumeDown = 0x60,
    kVolumeUp = 0x70,
    kVibratoSpeed = 0xA0,
    kVibratoDepth = 0xB0,
    kPanningSet = 0xC0,
    kPortaTo = 0xF0,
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

    int rows() const { return pattern_.rows; }
    XmCell& At(int row, int channel);
    void Note(int row, int channel, uint8_t note, uint8_t instrument, uint8_t volume = 0);
    void Effect(int row, int channel, uint8_t effect, uint8_t parameter);
    // Puts a song-wide effect (speed, global volume, jumps) into the first free effect slot.
    void SongEffect(int row, uint8_t effect, uint8_t parameter);
    XmPattern Take() { return std::move(pattern_); }

  private:
    int channelCount_;
    XmPattern pattern_;
};

} // namespace musicgen
