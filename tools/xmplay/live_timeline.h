// The rows the fill thread has rendered, kept until the device has played them, so that the
// display shows the row being heard, about one buffer length after it was rendered.
#pragma once

#include "tools/xmplay/song_tracker.h"

#include <cstdint>
#include <deque>
#include <mutex>

namespace xmplay {

class LiveTimeline {
  public:
    // Plays one tick of the Song (as its tickCallback, on the fill thread) and notes its row.
    void Tick(Song* song);

    // The row being played at frame: the last one that starts at or before it. Forgets the rows
    // before it.
    RowPosition RowAt(std::int64_t frame);

  private:
    std::mutex mutex_;
    SongTracker tracker_;
    std::deque<RowPosition> rows_;
};

} // namespace xmplay
