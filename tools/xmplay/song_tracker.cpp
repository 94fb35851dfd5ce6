/*
 * Follows a song tick by tick, counting frames as the renderer does, to find where it first
 * repeats itself. Tick plays one tick and records each new row in played_, and the first row seen
 * twice sets endFrame_. MeasureSong resets the play state and ticks until that end or the frame
 * limit.
 */
#include "tools/xmplay/song_tracker.h"

#include "player/engine.h"
#include "player/song_renderer.h"

namespace xmplay {

void SongTracker::Tick(Song* song) {
    std::int64_t tickStart = frame_;
    // Read before SongTick advances the song: tick 0 means a new row starts with this tick.
    bool newRow = song->tick == 0;
    SongTick(song);
    if (newRow) {
        if (!MarkPlayed(song->orderPosition, song->row) && !endFrame_)
            endFrame_ = tickStart;
        std::int32_t order = song->orderPosition;
        lastRow_ = {.frame = tickStart,
                    .order = order,
                    .pattern = order >= 0 && order < MaxOrders ? song->orders[order] : 0,
                    .row = song->row,
                    .speed = song->speed,
                    .bpm = song->bpm};
    }
    // As the renderer does: a tick lasts at least one frame.
    frame_ += song->samplesPerTick > 0 ? song->samplesPerTick : 1;
}

bool SongTracker::MarkPlayed(std::int32_t order, std::int32_t row) {
    // Positions outside the tracked range count as new, so they never end the song.
    if (order < 0 || order >= MaxOrders || row < 0)
        return true;
    std::vector<bool>& rows = played_[static_cast<std::size_t>(order)];
    if (rows.size() <= static_cast<std::size_t>(row))
        rows.resize(static_cast<std::size_t>(row) + 1);
    if (rows[static_cast<std::size_t>(row)])
        return false;
    rows[static_cast<std::size_t>(row)] = true;
    return true;
}

std::optional<std::int64_t> MeasureSong(Song* song, std::int64_t limitFrames) {
    SongResetPlayState(song);
    SongTracker tracker;
    while (!tracker.EndFrame() && tracker.Frame() < limitFrames)
        tracker.Tick(song);
    if (tracker.EndFrame() && *tracker.EndFrame() < limitFrames)
        return tracker.EndFrame();
    return std::nullopt;
}

} // namespace xmplay
