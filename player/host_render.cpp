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

constexpr float PcmFullScale = 32768.0f;
static_assert(KAVRIN_ROW_SLOTS == MaxOrders * 256, "a row's slot is order * 256 + row");

// The song that holds the player; the tick callback has no room for it.
kavrin_song* rendering = nullptr;

void TrackedTick(Song* song) {
    rendering->tracker.Tick(song);
}

bool RateAllowed(int rate) {
    return rate >= KAVRIN_MIN_RATE && rate <= KAVRIN_MAX_RATE;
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
// block, count); the count handed, or -1 for nowhere to put them.
template <typename Frame, typename Store>
long Render(kavrin_song* song, Frame* frames, long frameCount, Store store) {
    if (!Started(song) || frames == nullptr || frameCount < 0)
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
    if (song == nullptr)
        return KAVRIN_BAD_ARGUMENT;
    if (!RateAllowed(rate))
        return KAVRIN_BAD_RATE;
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
    return Render(song, frames, frame_count, [&](long at, std::int32_t first, std::int32_t count) {
        std::copy_n(song->pcm + 2 * first, 2 * count, frames + 2 * at);
    });
}

long kavrin_render_float(kavrin_song* song, float* frames, long frame_count) {
    return Render(song, frames, frame_count, [&](long at, std::int32_t first, std::int32_t count) {
        const float* mix = song->mix + 2 * first;
        std::transform(mix, mix + 2 * count, frames + 2 * at,
                       [](float value) { return value / PcmFullScale; });
    });
}

static_assert(int{KAVRIN_PROFILE_SEED} == int{ProfileSeed} &&
              int{KAVRIN_PROFILE_FT2} == int{ProfileFt2});

int kavrin_set_profile(kavrin_song* song, int profile) {
    if (song == nullptr || (profile != KAVRIN_PROFILE_SEED && profile != KAVRIN_PROFILE_FT2))
        return KAVRIN_BAD_ARGUMENT;
    song->song->profile = static_cast<std::uint8_t>(profile);
    return KAVRIN_OK;
}

int kavrin_profile(const kavrin_song* song) {
    return song != nullptr ? int{song->song->profile} : int{KAVRIN_PROFILE_FT2};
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
    // The block that holds the end goes on past it, with rows the host does not get.
    const RowPosition& row = song->ended ? song->tracker.RowBeforeEnd() : song->tracker.LastRow();
    *position = {.order = row.order,
                 .pattern = row.pattern,
                 .row = row.row,
                 .speed = row.speed,
                 .bpm = row.bpm,
                 .seconds = static_cast<double>(song->framesRendered) / song->rate};
    return KAVRIN_OK;
}

int kavrin_song_length(kavrin_song* song, int rate, double max_seconds, int64_t* frames) {
    return kavrin_song_rows(song, rate, max_seconds, frames, nullptr);
}

int kavrin_song_rows(kavrin_song* song, int rate, double max_seconds, int64_t* frames,
                     int64_t* rows) {
    return kavrin_song_rows_stoppable(song, rate, max_seconds, frames, rows, nullptr, nullptr);
}

int kavrin_song_rows_stoppable(kavrin_song* song, int rate, double max_seconds, int64_t* frames,
                               int64_t* rows, int (*stop)(void* context), void* context) {
    if (song == nullptr || frames == nullptr || !(max_seconds >= 0))
        return KAVRIN_BAD_ARGUMENT;
    if (!RateAllowed(rate))
        return KAVRIN_BAD_RATE;
    // Measuring plays the song through the engine: not while it, or another, plays.
    if (PlayerHeldBy(song) || !ClaimPlayer(song))
        return KAVRIN_BUSY;
    if (rows != nullptr)
        std::fill_n(rows, KAVRIN_ROW_SLOTS, int64_t{-1});
    std::int32_t rateBefore = outputRate;
    SetMixRate(rate);
    double limit = std::min(max_seconds * rate, 9.0e18);
    std::optional<std::int64_t> length =
        MeasureSong(song->song, std::llround(limit), rows, {stop, context});
    RestoreMixRate(rateBefore);
    ReleasePlayer(song);
    if (!length)
        return KAVRIN_UNKNOWN_LENGTH;
    *frames = *length;
    return KAVRIN_OK;
}

} // extern "C"
