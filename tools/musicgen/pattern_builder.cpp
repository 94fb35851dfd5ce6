/*
 * Fills one pattern's cells in place. Cells are stored row after row, channelCount cells per row,
 * and every access goes through At's bounds check. Note overwrites the note, instrument and volume
 * columns. Effect refuses a slot already in use, and SongEffect puts its effect into the first
 * channel still free on that row, so song effects must be added after the parts. Take moves the
 * finished pattern out.
 */
#include "pattern_builder.h"

#include <stdexcept>
#include <string>

namespace musicgen {

uint8_t NoteNumber(std::string_view name) {
    static const std::string_view Names[12] = {"C-", "C#", "D-", "D#", "E-", "F-",
                                               "F#", "G-", "G#", "A-", "A#", "B-"};
    if (name.size() == 3 && name[2] >= '0' && name[2] <= '7')
        for (int pitch = 0; pitch < 12; ++pitch)
            if (name.substr(0, 2) == Names[pitch])
                return 1 + 12 * (name[2] - '0') + pitch;
    throw std::invalid_argument("bad note name: " + std::string(name));
}

PatternBuilder::PatternBuilder(int channelCount, int rows) : channelCount(channelCount) {
    pattern.rows = rows;
    pattern.cells.resize(static_cast<size_t>(rows * channelCount));
}

XmCell& PatternBuilder::At(int row, int channel) {
    if (row < 0 || row >= pattern.rows || channel < 0 || channel >= channelCount)
        throw std::out_of_range("cell outside the pattern");
    // With 8 channels, row 2, channel 3 is cell 2 * 8 + 3 = 19.
    return pattern.cells[static_cast<size_t>(row * channelCount + channel)];
}

void PatternBuilder::Note(int row, int channel, uint8_t note, uint8_t instrument, uint8_t volume) {
    XmCell& cell = At(row, channel);
    cell.note = note;
    cell.instrument = instrument;
    cell.volume = volume;
}

void PatternBuilder::Effect(int row, int channel, uint8_t effect, uint8_t parameter) {
    XmCell& cell = At(row, channel);
    // An effect of 0 with parameter 0 counts as an empty slot.
    if (cell.effect != 0 || cell.parameter != 0)
        throw std::logic_error("effect slot taken");
    cell.effect = effect;
    cell.parameter = parameter;
}

void PatternBuilder::SongEffect(int row, uint8_t effect, uint8_t parameter) {
    for (int channel = 0; channel < channelCount; ++channel) {
        const XmCell& cell = At(row, channel);
        if (cell.effect == 0 && cell.parameter == 0) {
            Effect(row, channel, effect, parameter);
            return;
        }
    }
    throw std::logic_error("no free effect slot for a song effect");
}

} // namespace musicgen
