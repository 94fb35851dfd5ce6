#include "device_controls.h"

#include "song_position.h"
#include "song_tracker.h"

namespace kavrin {

std::atomic<bool> devicePaused{false};
std::atomic<bool> deviceLooping{true};
std::atomic<std::int32_t> requestedOrder{-1};

namespace {

// Fill thread only, besides SongPlay and SongStop while no fill thread runs.
SongTracker tracker;
void (*songTick)(Song*) = nullptr; // the Song's own tick, which the tracker calls
std::int64_t songFrames = 0;
bool looping = true;
bool ended = false;

void TrackedTick(Song* song) {
    tracker.Tick(song, songTick);
    // Each pass of a looping song is followed from its start: looping turned off ends the song
    // at the end of the pass in progress.
    if (looping && tracker.EndFrame())
        tracker.StartNextPass();
}

// The rows are followed again from the next tick: the song's end is where one of them repeats.
void FollowFromHere(const Song& song) {
    tracker.Restart(songFrames + song.samplesToNextTick);
    ended = false;
}

void JumpTo(Song& song, std::int32_t order) {
    song.nextOrder = order;
    song.nextRow = 0;
    song.tick = 0;
    song.samplesToNextTick = 0; // the row starts with the block
    FollowFromHere(song);
}

} // namespace

void StartDeviceTracking(Song& song) {
    // A Song without a tick never moves: there is nothing to follow.
    if (song.tickCallback != nullptr && song.tickCallback != TrackedTick) {
        songTick = song.tickCallback;
        song.tickCallback = TrackedTick;
    }
    tracker.Restart(0);
    songFrames = 0;
    looping = deviceLooping;
    ended = false;
    requestedOrder = -1;
}

void StopDeviceTracking(Song& song) {
    if (song.tickCallback == TrackedTick)
        song.tickCallback = songTick;
}

bool PrepareDeviceBlock(Song& song) {
    std::int32_t order = requestedOrder.exchange(-1);
    if (order >= 0 && order < OrderCount(song))
        JumpTo(song, order);
    looping = deviceLooping;
    ended = !looping && tracker.EndFrame() && *tracker.EndFrame() <= songFrames;
    return devicePaused || ended;
}

void CountSongBlock(std::int32_t frames) {
    songFrames += frames;
}

std::int64_t SongFramesRendered() {
    return songFrames;
}

bool DeviceSongEnded() {
    return ended;
}

} // namespace kavrin
