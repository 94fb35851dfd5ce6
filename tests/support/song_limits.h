// Checks a loaded Song against the limits the engine and the mixer rely on, for tests and fuzz
// targets that load arbitrary bytes.
#pragma once

#include "player/song.h"

#include <string>

namespace testsupport {

// The first limit the Song breaks, described; empty when it keeps them all.
std::string SongLimitViolation(const Song* song);

} // namespace testsupport
