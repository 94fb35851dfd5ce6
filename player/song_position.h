// Where a Song stands in its order table and patterns. Damaged tables (orders naming missing
// patterns, a song length beyond the order table, rows beyond a pattern) read as empty.
#pragma once

#include "player/song.h"

#include <cstdint>

namespace kavrin {

// Order entries that are played: songLength, but never beyond the order table.
std::int32_t OrderCount(const Song& song);

// Order position after the last entry; a restart position beyond the song starts it over.
std::int32_t RestartOrder(const Song& song);

// Rows of the pattern at the current order position; 0 when it is missing.
std::int32_t CurrentPatternRows(const Song& song);

// The current row's cells, channelCount of them, or null when there is nothing to play.
const NoteCell* CurrentRowCells(const Song& song);

} // namespace kavrin
