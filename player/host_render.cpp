// The host API's rendering into the host's own buffers.
#include "audio_output.h"
#include "engine.h"
#include "host_song.h"
#include "output_settings.h"
#include "player/kavrin_player.h"
#include "player_claim.h"
#include "song_position.h"
#include "song_renderer.h"

#include <algorithm>
#include <cmath>

using namespace kavrin;

namespace {

constexpr int MinRate = 8000;
constexpr int MaxRate = 192000;
constexpr float PcmFullScale = 32768.0f;

// The song that holds the player; the tick callback has no room for it.
kavrin_song* rendering = nullptr;

void TrackedTick(Song* song) {
    rendering->tracker.Tick(song);
}

bool Started(const kavrin_song* song) {
    return song != nullptr && PlayerHeldBy(song) && rendering == song;
}

// Gives the mixer back the rate it had before the host API took it.
void RestoreMixRate(std::int32_t rate) {
    if (rate > 0)
        SetMixRate(rate);
}

// Renders the song's next block. When the song ends inside it, the host gets the block up to
// the end and no more.
void RenderBlock(kavrin_song* song) {
    SongRender(song->song, song->mix, song->pcm, song->blockFrames);
    std::int64_t blockStart = song->songFrames;
    song->songFrames += song->blockFrames;
    song->blockUsed = 0;
    song->blockLength = song->blockFrames;
    if (!song->looping && song->tracker.EndFrame()) {
        song->blockLength = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(*song->tracker.EndFrame() - blockStart, 0, song->blockFrames));
        song->ended = true;
    }
}

// Hands the host up to frameCount frames through store(frames handed so far, first frame of the
// block, count); the count handed.
template <typename Store> long Render(kavrin_song* song, long frameCount, Store store) {
    if (!Started(song) || frameCount < 0)
        return -1;
    long written = 0;
    while (written < frameCount) {
        if (song->blockUsed == song->blockLength) {
            if (song->ended)
                break;
            RenderBlock(song);
        }
        auto count = static_cast<std::int32_t>(
            std::min<long>(song->blockLength - song->blockUsed, frameCount - written));
        store(written, song->blockUsed, count);
        song->blockUsed += count;
        song->framesRendered += count;
        written += count;
    }
    return written;
}

} // namespace

extern "C" {

int kavrin_start(kavrin_song* song, int rate) {
    if (song == nullptr || rate < MinRate || rate > MaxRate)
        return KAVRIN_BAD_ARGUMENT;
    bool restart = PlayerHeldBy(song);
    if (!ClaimPlayer(song))
        return KAVRIN_BUSY;
    if (!restart)
        song->rateBefore = outputRate;
    rendering = song;
    song->rate = rate;
    SetMixRate(rate);
    SongResetPlayState(song->song);
    song->song->tickCallback = TrackedTick;
    song->tracker.Restart(0);
    song->framesRendered = 0;
    song->blockFrames = BlockFramesAt(rate);
    song->songFrames = 0;
    song->blockUsed = song->blockLength = 0;
    song->ended = false;
    return KAVRIN_OK;
}

void kavrin_stop(kavrin_song* song) {
    if (!Started(song))
        return;
    song->song->tickCallback = SongTick;
    rendering = nullptr;
    RestoreMixRate(song->rateBefore);
    ReleasePlayer(song);
}

long kavrin_render_int16(kavrin_song* song, int16_t* frames, long frame_count) {
    return Render(song, frame_count, [&](long at, std::int32_t first, std::int32_t count) {
        std::copy_n(song->pcm + 2 * first, 2 * count, frames + 2 * at);
    });
}

long kavrin_render_float(kavrin_song* song, float* frames, long frame_count) {
    return Render(song, frame_count, [&](long at, std::int32_t first, std::int32_t count) {
        const float* mix = song->mix + 2 * first;
        std::transform(mix, mix + 2 * count, frames + 2 * at,
                       [](float value) { return value / PcmFullScale; });
    });
}

void kavrin_set_looping(kavrin_song* song, int loop) {
    if (song == nullptr)
        return;
    // The end is looked for again from here, among the rows played from now on.
    if (song->looping && !loop)
        song->tracker.Restart(song->songFrames);
    song->looping = loop != 0;
}

int kavrin_seek_order(kavrin_song* song, int order) {
    if (!Started(song) || order < 0 || order >= OrderCount(*song->song))
        return KAVRIN_BAD_ARGUMENT;
    Song* played = song->song;
    played->nextOrder = order;
    played->nextRow = 0;
    played->tick = 0;
    played->samplesToNextTick = 0;       // the row starts with the next frame
    song->blockUsed = song->blockLength; // what is left of the block is not heard
    song->tracker.Restart(song->songFrames);
    song->ended = false;
    return KAVRIN_OK;
}

int kavrin_rendered_position(const kavrin_song* song, kavrin_position* position) {
    if (!Started(song) || position == nullptr)
        return KAVRIN_BAD_ARGUMENT;
    const RowPosition& row = song->tracker.LastRow();
    *position = {.order = row.order,
                 .pattern = row.pattern,
                 .row = row.row,
                 .speed = row.speed,
                 .bpm = row.bpm,
                 .seconds = static_cast<double>(song->framesRendered) / song->rate};
    return KAVRIN_OK;
}

int kavrin_song_length(kavrin_song* song, int rate, double max_seconds, int64_t* frames) {
    return kavrin_song_length_stoppable(song, rate, max_seconds, frames, nullptr, nullptr);
}

int kavrin_song_length_stoppable(kavrin_song* song, int rate, double max_seconds, int64_t* frames,
                                 int (*stop)(void* context), void* context) {
    if (song == nullptr || frames == nullptr || rate < MinRate || rate > MaxRate ||
        !(max_seconds >= 0))
        return KAVRIN_BAD_ARGUMENT;
    // Measuring plays the song through the engine: not while it, or another, plays.
    if (PlayerHeldBy(song) || !ClaimPlayer(song))
        return KAVRIN_BUSY;
    std::int32_t rateBefore = outputRate;
    SetMixRate(rate);
    double limit = std::min(max_seconds * rate, 9.0e18);
    std::optional<std::int64_t> length =
        MeasureSong(song->song, std::llround(limit), {stop, context});
    RestoreMixRate(rateBefore);
    ReleasePlayer(song);
    if (!length)
        return KAVRIN_UNKNOWN_LENGTH;
    *frames = *length;
    return KAVRIN_OK;
}

} // extern "C"
