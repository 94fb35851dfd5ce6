#include "song_tracker.h"

#include "engine.h"
#include "song_renderer.h"

namespace kavrin {

namespace {

// A tick's work grows with the channels it updates: the search is bounded in channel-ticks, about
// half a second of work with an effect in every cell, and more than any song made to be heard
// plays (256 orders of 64 rows at speed 31 on 32 channels take some 16 million).
constexpr std::int64_t MaxMeasuredChannelTicks = std::int64_t{1} << 24;
// How often the search asks whether to give up: a few milliseconds of work at most.
constexpr std::int64_t TicksBetweenStopChecks = 1024;

} // namespace

void SongTracker::ForgetPlayedRows() {
    played.reset();
    replayed.reset();
    lastLoop = {};
}

void SongTracker::Restart(std::int64_t startFrame) {
    ForgetPlayedRows();
    frame = startFrame;
    endFrame.reset();
}

void SongTracker::StartNextPass() {
    ForgetPlayedRows();
    MarkPlayed(lastRow.order, lastRow.row, lastRow.frame);
    endFrame.reset();
}

void SongTracker::Tick(Song* song, void (*tick)(Song*)) {
    std::int64_t tickStart = frame;
    bool newRow = song->tick == 0 && !song->repeatingRow;
    tick(song);
    if (newRow) {
        if (!MarkPlayed(song->orderPosition, song->row, tickStart) && !endFrame)
            endFrame = tickStart;
        ForgetLoopedRows(*song);
        std::int32_t order = song->orderPosition;
        lastRow = {.frame = tickStart,
                   .order = order,
                   .pattern = order >= 0 && order < MaxOrders ? song->orders[order] : 0,
                   .row = song->row,
                   .speed = song->speed,
                   .bpm = song->bpm};
        if (!endFrame)
            rowBeforeEnd = lastRow;
    }
    // As the renderer does: a tick lasts at least one frame.
    frame += song->samplesPerTick > 0 ? song->samplesPerTick : 1;
}

// A pattern loop (E6x) goes back to an earlier row of the same pattern: the only jump that leaves
// the order position as it is. The rows a loop plays again are not the song's end, as long as the
// same loop goes on; a new loop over rows that a loop has played again already is (two loops that
// take turns would play for ever).
void SongTracker::ForgetLoopedRows(const Song& song) {
    bool loopsBack = song.nextOrder < 0 && song.nextRow >= 0 && song.nextRow <= song.row;
    if (!loopsBack || song.orderPosition < 0 || song.orderPosition >= MaxOrders ||
        song.row >= MaxRows)
        return;
    std::size_t first = static_cast<std::size_t>(song.orderPosition) * MaxRows;
    std::size_t from = first + static_cast<std::size_t>(song.nextRow);
    std::size_t to = first + static_cast<std::size_t>(song.row);
    LoopJump loop{from, to};
    if (loop != lastLoop) {
        for (std::size_t i = from; i <= to; ++i)
            if (replayed[i])
                return;
    }
    lastLoop = loop;
    for (std::size_t i = from; i <= to; ++i) {
        played[i] = false;
        replayed[i] = true;
    }
}

bool SongTracker::MarkPlayed(std::int32_t order, std::int32_t row, std::int64_t rowFrame) {
    if (order < 0 || order >= MaxOrders || row < 0 || row >= MaxRows)
        return true;
    std::size_t index = static_cast<std::size_t>(order) * MaxRows + static_cast<std::size_t>(row);
    if (played[index])
        return false;
    played[index] = true;
    if (rowFrames != nullptr)
        rowFrames[index] = rowFrame;
    return true;
}

std::optional<std::int64_t> MeasureSong(Song* song, std::int64_t limitFrames,
                                        std::int64_t* rowFrames, SearchStop stop) {
    SongResetPlayState(song);
    SongTracker tracker;
    tracker.NoteRowFrames(rowFrames);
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
