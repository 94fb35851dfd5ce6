/*
 * Parses a melody written as text into notes with their starting rows. ParsePhrase splits the text
 * on spaces and bar lines. ParseToken reads the three-character note name, the length digits and
 * the trailing marks. Each note starts where the previous one ended, so rests advance the row
 * count as well.
 */
#include "phrase.h"

#include <stdexcept>
#include <string>

#include "pattern_builder.h"

namespace musicgen {
namespace {

Articulation ParseMarks(std::string_view marks) {
    Articulation result;
    for (char mark : marks) {
        switch (mark) {
        case 'v':
            result.vibrato = true;
            break;
        case 's':
            result.slide = true;
            break;
        case 'f':
            result.fade = true;
            break;
        case 'x':
            result.bend = true;
            break;
        case 't':
            result.stutter = true;
            break;
        default:
            throw std::invalid_argument("bad articulation mark: " + std::string(marks));
        }
    }
    return result;
}

PhraseNote ParseToken(std::string_view token, int row) {
    const size_t colon = token.find(':');
    // The note name always takes three characters, so the colon must sit at index 3; "---" is a
    // rest with note 0.
    if (colon != 3)
        throw std::invalid_argument("bad phrase token: " + std::string(token));
    PhraseNote note;
    note.row = row;
    const std::string_view name = token.substr(0, 3);
    note.note = name == "---" ? 0 : NoteNumber(name);
    size_t end = colon + 1;
    // Digits are read up to the first non-digit: "E-5:8svf" gives length 8 and marks "svf".
    while (end < token.size() && token[end] >= '0' && token[end] <= '9') {
        note.length = note.length * 10 + (token[end] - '0');
        ++end;
    }
    if (note.length == 0)
        throw std::invalid_argument("phrase token without length");
    note.marks = ParseMarks(token.substr(end));
    return note;
}

} // namespace

std::vector<PhraseNote> ParsePhrase(std::string_view text) {
    std::vector<PhraseNote> notes;
    int row = 0;
    size_t position = 0;
    while (position < text.size()) {
        if (text[position] == ' ' || text[position] == '|') {
            ++position;
            continue;
        }
        size_t end = text.find_first_of(" |", position);
        if (end == std::string_view::npos)
            end = text.size();
        notes.push_back(ParseToken(text.substr(position, end - position), row));
        // "E-5:4 D-5:2 C-5:2" starts its notes at rows 0, 4 and 6; empty text gives no notes.
        row += notes.back().length;
        position = end;
    }
    return notes;
}

} // namespace musicgen
