// The two ways a Song plays, chosen per Song (its profile field). ProfileSeed is this player's
// own dialect of XM, kept bit for bit: the intro and the classic API play it. ProfileFt2 plays the
// XM format as FastTracker 2 does: stereo the right way round, the E commands, and FT2's rules
// wherever the two differ. A difference is asked here once per row, tick or voice update, never in
// the mixer's frame loop.
#pragma once

#include "player/song.h"

namespace kavrin {

inline bool PlaysFt2(const Song& song) {
    return song.profile == ProfileFt2;
}

} // namespace kavrin
