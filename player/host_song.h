// A module loaded through the host API: the Song with its names, and what rendering it into the
// host's buffers needs.
#pragma once

#include "module_names.h"
#include "player/kavrin_player.h"
#include "player/song.h"
#include "song_tracker.h"

#include <cstdint>

struct kavrin_song {
    Song* song;
    kavrin::ModuleNames names;
    kavrin::SongTracker tracker;
    std::int32_t rate;
    std::int32_t rateBefore; // the mixer's rate before kavrin_start, given back by kavrin_stop
    bool looping;
    bool ended;
    std::int64_t framesRendered; // handed to the host
    // The song is rendered in blocks as the device gets them, so that it gives the same bits;
    // the host takes frames out of the last block rendered.
    std::int32_t blockFrames;
    std::int64_t songFrames;  // the song's frames rendered into blocks
    std::int32_t blockUsed;   // frames of the last block handed out
    std::int32_t blockLength; // frames of the last block the host gets: fewer at the song's end
    float* mix;               // one block of stereo frames
    std::int16_t* pcm;        // one block of stereo frames
    char loadWarning[128];    // what is wrong with the file, "" when nothing
    kavrin_song* nextLive;    // the songs not yet freed (live_songs.cpp)
};

namespace kavrin {

// The largest block: 20 ms at the highest rate.
constexpr std::int32_t MaxBlockFrames = 3840;

} // namespace kavrin
