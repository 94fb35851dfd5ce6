/*
 * Each query goes through CurrentPattern, which turns the order position into a pattern or null,
 * so callers need no range checks of their own.
 */
#include "song_position.h"

#include <algorithm>

namespace kavrin {

namespace {

const Pattern* CurrentPattern(const Song& song) {
    if (song.orderPosition < 0 || song.orderPosition >= MaxOrders || song.patterns == nullptr)
        return nullptr;
    std::int32_t index = song.orders[song.orderPosition];
    // An order entry at or past patternCount names no pattern, so its rows read as 0.
    return index < song.patternCount ? &song.patterns[index] : nullptr;
}

} // namespace

std::int32_t OrderCount(const Song& song) {
    return std::min<std::int32_t>(song.songLength, MaxOrders);
}

std::int32_t RestartOrder(const Song& song) {
    return song.restartPosition < OrderCount(song) ? song.restartPosition : 0;
}

std::int32_t CurrentPatternRows(const Song& song) {
    const Pattern* pattern = CurrentPattern(song);
    return pattern != nullptr ? pattern->rows : 0;
}

const NoteCell* CurrentRowCells(const Song& song) {
    const Pattern* pattern = CurrentPattern(song);
    if (pattern == nullptr || pattern->cells == nullptr || song.channelCount == 0 || song.row < 0 ||
        song.row >= pattern->rows)
        return nullptr;
    // Cells are stored row by row, channelCount per row: row 3 of 8 channels starts at cell 24.
    return pattern->cells + static_cast<std::size_t>(song.row) * song.channelCount;
}

} // namespace kavrin
