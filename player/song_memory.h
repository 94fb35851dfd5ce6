// Who owns a Song's memory: the Song, its arrays, its Samples and their data are allocated
// zero-filled with calloc and released with free by SongFreeData.
#pragma once

#include "player/song.h"

namespace kavrin {

// The all-zero sample with no frames: fills unused instrument slots, never freed.
extern Sample EmptySample;

// Releases everything the Song owns, then the Song. Accepts a partly loaded Song.
void SongFreeData(Song* song);

} // namespace kavrin
