// Follows a Song tick by tick: the frame each tick starts at, the row being played and the
// song's end.
//
// The song ends where it would play again a row it has already played. Playback starts at order
// position 0, row 0; a row is known by its (order position, row) pair. The first time a tick 0
// would process a pair that was processed before - because the order table ran out and went on
// at the restart position, or because a B or D effect jumped back - the song has ended, at the
// first frame of that tick. A pattern loop's rows, played again by the loop, and a row that a
// pattern delay plays again, are not repeats.
#pragma once

#include "engine.h"
#include "player/song.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace kavrin {

struct RowPosition {
    std::int64_t frame = 0; // first frame of the row
    std::int32_t order = 0;
    std::int32_t pattern = 0;
    std::int32_t row = 0;
    std::int32_t speed = 0;
    std::int32_t bpm = 0;
};

class SongTracker {
  public:
    // Forgets every row played: the next tick is the first one followed, and starts at frame.
    void Restart(std::int64_t startFrame);
    // From now on notes the first frame of each row played into frames[order * 256 + row], which
    // holds MaxOrders * 256 entries.
    void NoteRowFrames(std::int64_t* frames) { rowFrames = frames; }
    // Forgets every row played but the last one, and the end: a song that plays on past its end
    // is followed again from the row it went back to.
    void StartNextPass();

    // Plays one tick with tick (SongTick, or the host's own) and notes what it played. The first
    // call must come at the frame given to Restart (0 at first), right after the Song's play state
    // was set there. Allocates nothing.
    void Tick(Song* song, void (*tick)(Song*) = SongTick);

    // The frame at which the next tick starts.
    std::int64_t Frame() const { return frame; }
    // The first frame of the first repeated row, once the song has ended.
    std::optional<std::int64_t> EndFrame() const { return endFrame; }
    // The row played last; all zero before the first tick.
    const RowPosition& LastRow() const { return lastRow; }
    // The last row played before the song's end: the row played last while it has not ended.
    const RowPosition& RowBeforeEnd() const { return rowBeforeEnd; }

  private:
    static constexpr int MaxRows = 256; // the loader keeps no longer pattern

    bool MarkPlayed(std::int32_t order, std::int32_t row, std::int64_t rowFrame);
    void ForgetLoopedRows(const Song& song);
    void ForgetPlayedRows();

    // The rows a pattern loop went back over, and the last loop's first and last row.
    struct LoopJump {
        std::size_t from = 0;
        std::size_t to = 0;
        bool operator==(const LoopJump&) const = default;
    };

    std::bitset<MaxOrders * MaxRows> played;
    std::bitset<MaxOrders * MaxRows> replayed;
    LoopJump lastLoop;
    std::int64_t frame = 0;
    std::optional<std::int64_t> endFrame;
    RowPosition lastRow;
    RowPosition rowBeforeEnd;
    std::int64_t* rowFrames = nullptr;
};

// Asked now and then while a song is measured; true gives the search up.
struct SearchStop {
    int (*stop)(void* context) = nullptr;
    void* context = nullptr;
};

// The frames the song plays before it would repeat itself, at the current output rate; nullopt
// when it plays at least limitFrames, when its end is not found within a bounded amount of work
// (a tempo stored as 65535 makes ticks one frame long), or when stop asks to give up. Uses the
// engine without the mixer: the Song's play state, the channels and the voices are left as the
// last tick set them. With rowFrames, notes there where each row is first played (see
// SongTracker::NoteRowFrames).
std::optional<std::int64_t> MeasureSong(Song* song, std::int64_t limitFrames,
                                        std::int64_t* rowFrames = nullptr, SearchStop stop = {});

} // namespace kavrin
