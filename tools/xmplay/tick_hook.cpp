#include "tools/xmplay/tick_hook.h"

#include "player/engine.h"

namespace xmplay {

namespace {

// The tickCallback has no room for a context of its own.
std::function<void(Song*)> hookedTick;

void HookedSongTick(Song* song) {
    hookedTick(song);
}

} // namespace

TickHook::TickHook(Song* song, std::function<void(Song*)> tick) : song_(song) {
    hookedTick = std::move(tick);
    song_->tickCallback = HookedSongTick;
}

TickHook::~TickHook() {
    song_->tickCallback = SongTick;
    hookedTick = nullptr;
}

} // namespace xmplay
