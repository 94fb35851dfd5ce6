/*
 * Records, under one mutex, the rows that Tick sees begin on the fill thread, and lets RowAt drop
 * rows that have been passed.
 */
#include "tools/xmplay/live_timeline.h"

namespace xmplay {

void LiveTimeline::Tick(Song* song) {
    std::lock_guard lock(mutex_);
    std::int64_t tickStart = tracker_.Frame();
    tracker_.Tick(song);
    // Only a tick that starts a row adds that row, and at most once per frame.
    if (tracker_.LastRow().frame == tickStart && (rows_.empty() || rows_.back().frame != tickStart))
        rows_.push_back(tracker_.LastRow());
}

RowPosition LiveTimeline::RowAt(std::int64_t frame) {
    std::lock_guard lock(mutex_);
    while (rows_.size() > 1 && rows_[1].frame <= frame)
        rows_.pop_front();
    return rows_.empty() ? RowPosition{} : rows_.front();
}

} // namespace xmplay
