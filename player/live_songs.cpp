#include "live_songs.h"

#include "host_song.h"

#include <mutex>

namespace kavrin {

namespace {

// Songs are loaded and freed on any thread.
std::mutex liveSongsMutex;
// Linked through the songs themselves: noting a song allocates nothing.
kavrin_song* firstLive = nullptr;

} // namespace

void NoteLiveSong(kavrin_song* song) {
    std::lock_guard lock(liveSongsMutex);
    song->nextLive = firstLive;
    firstLive = song;
}

bool TakeLiveSong(const kavrin_song* song) {
    std::lock_guard lock(liveSongsMutex);
    for (kavrin_song** link = &firstLive; *link != nullptr; link = &(*link)->nextLive) {
        if (*link == song) {
            *link = song->nextLive;
            return true;
        }
    }
    return false;
}

} // namespace kavrin
