// Routes a Song's ticks through the tool while it renders: the tool follows the song row by row
// without changing what is played.
#pragma once

#include "player/song.h"

#include <functional>

namespace xmplay {

// While it lives, the Song's tickCallback calls tick, on whichever thread renders the Song;
// tick must play the tick with SongTick. One hook at a time.
class TickHook {
  public:
    TickHook(Song* song, std::function<void(Song*)> tick);
    TickHook(const TickHook&) = delete;
    TickHook& operator=(const TickHook&) = delete;
    // Gives the Song back its SongTick.
    ~TickHook();

  private:
    Song* song_;
};

} // namespace xmplay
