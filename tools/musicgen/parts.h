// What each part of the band plays in one section, written into that section's pattern.
#pragma once

#include <array>
#include <string_view>

#include "pattern_builder.h"

namespace musicgen {

enum Channel {
    KickChannel,
    SnareChannel,
    HatChannel,
    BassChannel,
    PadChannel, // three channels, one per chord note
    LeadChannel = PadChannel + 3,
    BellChannel,
    ArpChannel,
    ChannelCount,
};

constexpr int RowsPerBar = 16;

enum class DrumStyle { None, Hats, Intro, Full, Build };
enum class BassStyle { None, Glide, Driving, Rolling, Held, Build };
enum class PadStyle { None, Enter, Continue, Tremolo };
enum class ArpStyle { None, ChipArpeggio, Plucks, Gate };
enum class BellStyle { None, Counter, Melody, Drop, Riser };

struct Section {
    std::array<std::string_view, 4> chords; // one per bar
    DrumStyle drums = DrumStyle::None;
    BassStyle bass = BassStyle::None;
    PadStyle pads = PadStyle::None;
    ArpStyle arp = ArpStyle::None;
    BellStyle bell = BellStyle::None;
    std::string_view bellPhrase = {};
    std::string_view lead = {}; // empty: the lead rests
    bool fill = false;          // the last bar leads on: drum fill and bass dive
    int rows = 64;              // rows played; fewer end the section with a pattern break
};

void WriteDrums(PatternBuilder& pattern, const Section& section);
void WriteBass(PatternBuilder& pattern, const Section& section);
void WritePads(PatternBuilder& pattern, const Section& section);
void WriteArp(PatternBuilder& pattern, const Section& section);
void WriteBell(PatternBuilder& pattern, const Section& section);
void WriteLead(PatternBuilder& pattern, const Section& section);

} // namespace musicgen
