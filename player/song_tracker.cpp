#include "song_tracker.h"

#include "engine.h"
#include "song_renderer.h"

namespace kavrin {

namespace {

// A tick's work grows with the channels it updates: the search is bounded in channel-ticks, about
// a second of work with an effect in every cell, and far more than any song made to be heard
// plays (256 orders of 64 rows at speed 31 on 32 channels take some 16 million).
constexpr std::int64_t MaxMeasuredChannelTicks = std::int64_t{1} << 25;
// How often the search asks whether to give up: a few milliseconds of work at most.
constexpr std::int64_t TicksBetweenStopChecks = 1024;

} // namespace

void SongTracker::Restart(std::int64_t startFrame) {
    played.reset();
    frame = startFrame;
    endFrame.reset();
}

void SongTracker::Tick(Song* song, void (*tick)(Song*)) {
    std::int64_t tickStart = frame;
    bool newRow = song->tick == 0;
    tick(song);
    if (newRow) {
        if (!MarkPlayed(song->orderPosition, song->row) && !endFrame)
            endFrame = tickStart;
        std::int32_t order = song->orderPosition;
        lastRow = {.frame = tickStart,
                   .order = order,
                   .pattern = order >= 0 && order < MaxOrders ? song->orders[order] : 0,
                   .row = song->row,
                   .speed = song->speed,
                   .bpm = song->bpm};
    }
    // As the renderer does: a tick lasts at least one frame.
    frame += song->samplesPerTick > 0 ? song->samplesPerTick : 1;
}

bool SongTracker::MarkPlayed(std::int32_t order, std::int32_t row) {
    if (order < 0 || order >= MaxOrders || row < 0 || row >= MaxRows)
        return true;
    std::size_t index = static_cast<std::size_t>(order) * MaxRows + static_cast<std::size_t>(row);
    if (played[index])
        return false;
    played[index] = true;
    return true;
}

std::optional<std::int64_t> MeasureSong(Song* song, std::int64_t limitFrames, SearchStop stop) {
    SongResetPlayState(song);
    SongTracker tracker;
    // A tick costs about one more channel's work besides its channels'.
    std::int64_t maxTicks = MaxMeasuredChannelTicks / (song->channelCount + 1);
    for (std::int64_t ticks = 0; ticks < maxTicks; ++ticks) {
        if (tracker.EndFrame() || tracker.Frame() >= limitFrames)
            break;
        if (ticks % TicksBetweenStopChecks == 0 && stop.stop != nullptr && stop.stop(stop.context))
            return std::nullopt;
        tracker.Tick(song);
    }
    if (tracker.EndFrame() && *tracker.EndFrame() < limitFrames)
        return tracker.EndFrame();
    return std::nullopt;
}

} // namespace kavrin
