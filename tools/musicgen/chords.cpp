/*
 * Looks chord names up in a fixed table of note spellings and turns each spelling into a note
 * number with NoteNumber, giving the pad, bass and arpeggio voicings of a Chord.
 */
#include "chords.h"

#include <stdexcept>
#include <string>

#include "pattern_builder.h"

namespace musicgen {
namespace {

struct ChordSpelling {
    std::string_view name;
    std::string_view pad[3];
    std::string_view bass;
    std::string_view arp[4];
    bool minor;
};

// Each arpeggio runs root, third, fifth and root an octave up; each pad holds the same three pitch
// classes in a close voicing.
constexpr ChordSpelling Chords[] = {
    {"Am", {"A-3", "C-4", "E-4"}, "A-1", {"A-4", "C-5", "E-5", "A-5"}, true},
    {"F", {"A-3", "C-4", "F-4"}, "F-1", {"F-4", "A-4", "C-5", "F-5"}, false},
    {"C", {"G-3", "C-4", "E-4"}, "C-2", {"C-5", "E-5", "G-5", "C-6"}, false},
    {"G", {"G-3", "B-3", "D-4"}, "G-1", {"G-4", "B-4", "D-5", "G-5"}, false},
    {"Dm", {"A-3", "D-4", "F-4"}, "D-2", {"D-5", "F-5", "A-5", "D-6"}, true},
    {"Em", {"G-3", "B-3", "E-4"}, "E-2", {"E-4", "G-4", "B-4", "E-5"}, true},
    {"E", {"G#3", "B-3", "E-4"}, "E-1", {"E-4", "G#4", "B-4", "E-5"}, false},
};

} // namespace

Chord ChordNamed(std::string_view name) {
    for (const ChordSpelling& spelling : Chords) {
        if (spelling.name != name)
            continue;
        Chord chord{};
        for (int i = 0; i < 3; ++i)
            chord.pad[i] = NoteNumber(spelling.pad[i]);
        chord.bass = NoteNumber(spelling.bass);
        for (int i = 0; i < 4; ++i)
            chord.arp[i] = NoteNumber(spelling.arp[i]);
        chord.minor = spelling.minor;
        return chord;
    }
    // Names must match exactly, case included; an empty or unknown name throws instead of giving a
    // default chord.
    throw std::invalid_argument("unknown chord: " + std::string(name));
}

} // namespace musicgen
