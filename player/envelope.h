// Volume and panning envelopes: one step per tick, the jump of effect L, and the key-off that
// releases them.
#pragma once

#include "music_channel.h"
#include "player/song.h"

#include <cstdint>

namespace kavrin {

// One envelope of an instrument.
struct EnvelopeShape {
    const EnvelopePoint* points; // MaxEnvelopePoints entries
    std::uint8_t pointCount;
    std::uint8_t sustainPoint;
    std::uint8_t loopStart;
    std::uint8_t loopEnd;
    std::uint8_t type; // EnvelopeOn, EnvelopeSustain, EnvelopeLoop
};

// A channel's playing state for one envelope.
struct EnvelopeState {
    std::int32_t& tick;
    std::int32_t& point; // the next point to reach
    std::int32_t& value; // 16.16
    std::int32_t& output;
    std::int32_t& step; // 16.16 per tick
    std::uint8_t& done;
};

// An instrument's envelopes as the Song's profile plays them.
EnvelopeShape VolumeEnvelope(const Song& song, const Instrument& instrument);
EnvelopeShape PanningEnvelope(const Song& song, const Instrument& instrument);
EnvelopeState VolumeEnvelopeState(MusicChannel& channel);
EnvelopeState PanningEnvelopeState(MusicChannel& channel);

// Advances an envelope by one tick and sets flag in the channel's updateFlags.
void StepEnvelope(MusicChannel& channel, const EnvelopeShape& envelope, const EnvelopeState& state,
                  std::uint8_t flag);

// Lets go of the key: sustained envelopes go on and the fade-out starts. In ft2 a channel whose
// instrument has no volume envelope falls silent by its volume, which a later volume command can
// raise again.
void ReleaseKey(const Song& song, MusicChannel& channel, const Instrument& instrument);

// Moves an envelope to tick (effect L).
void SetEnvelopePosition(const EnvelopeShape& envelope, const EnvelopeState& state,
                         std::int32_t tick);

} // namespace kavrin
