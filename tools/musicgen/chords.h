// The chords the song uses, voiced for the pads, the bass and the arpeggios.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace musicgen {

struct Chord {
    std::array<uint8_t, 3> pad; // close voicing around middle C
    uint8_t bass;               // root in the bass register
    std::array<uint8_t, 4> arp; // root, third, fifth, octave above middle C
    bool minor;
};

// "Am", "F", "C", "G", "Dm", "Em", "E". Throws on others.
Chord ChordNamed(std::string_view name);

} // namespace musicgen
