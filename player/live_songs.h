// The songs the host API has handed out and not yet freed, so that freeing one a second time is
// ignored instead of releasing its memory again.
#pragma once

struct kavrin_song;

namespace kavrin {

void NoteLiveSong(kavrin_song* song);
// True when the song was live: it no longer is. Reads only songs that are live.
bool TakeLiveSong(const kavrin_song* song);

} // namespace kavrin
