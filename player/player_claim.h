// The player's state is process-wide: one song at a time, played through the device or rendered
// into a host's buffer. Whoever plays claims the player first; a second claim fails instead of
// changing the state under the first.
#pragma once

namespace kavrin {

// True when the player was free or already held by owner; it is then owner's.
bool ClaimPlayer(const void* owner);
// Frees the player if owner holds it.
void ReleasePlayer(const void* owner);
bool PlayerHeldBy(const void* owner);

// The owner that stands for playback through the device (SongPlay).
const void* DevicePlayback();

} // namespace kavrin
