/* kavrin_player.h - the Kavrin XM module player, for programs of your own. C and C++.

   Two ways to play a module:

   1. Render into your own buffer (your audio callback, a file, a game's mixer):

        #include <player/kavrin_player.h>

        int result;
        kavrin_song* song = kavrin_load_file("tune.xm", &result);
        if (!song) {
            fprintf(stderr, "tune.xm: %s\n", kavrin_result_text(result));
            return 1;
        }
        if (kavrin_start(song, 44100) != KAVRIN_OK)    // claims the player, see below
            return 1;
        int16_t frames[2 * 1024];                      // stereo, interleaved
        long count;
        while ((count = kavrin_render_int16(song, frames, 1024)) > 0)
            consume(frames, count);                    // fewer than asked only at the end
        kavrin_free(song);

      kavrin_load_memory takes a module already in memory. kavrin_set_looping(song, 1) plays on
      past the song's end. kavrin_rendered_position says where the rendered sound is.

   2. Let the player drive the audio device: the classic API of player/player.h
      (SetFileCallbacks, SoundInit, SongLoad, SongPlay, SongStop, SongFree, SoundClose), plus,
      from this header, kavrin_audible_position for what is heard now, kavrin_set_master_volume,
      kavrin_pause, kavrin_jump_order, kavrin_set_device_looping and kavrin_stop_now. Real
      sound on Linux: link KavrinPlayer::sdl2_audio and call kavrin_use_sdl2_audio()
      (kavrin_sdl2_audio.h) before SoundInit.

   Linking: find_package(KavrinPlayer) and target_link_libraries(app KavrinPlayer::player), or
   `pkg-config --cflags --libs kavrin-player`.

   Process-wide state. The player keeps one song's play state, its channels and its voices in
   process-wide variables, so one song plays at a time in a process:
   - kavrin_start claims the player for its song until kavrin_stop or kavrin_free; SongPlay claims
     it until SongStop. A second claim fails with KAVRIN_BUSY (SongPlay and SoundInit return 0)
     and leaves the first song playing as it was.
   - Loading, the names and counts, and freeing a song that is not playing may be called from any
     thread at any time.
   - kavrin_start, the render functions, kavrin_seek_order, kavrin_stop and
     kavrin_rendered_position of the playing song: from one thread at a time (your audio
     thread, say).
   - kavrin_set_master_volume, kavrin_set_stereo_separation and kavrin_mute_channel: from any
     thread, at any time.
   - The classic API and the calls for playback through the device: from the thread that calls
     SongPlay (the main thread); the player's own fill thread renders meanwhile.
*/
#ifndef KAVRIN_PLAYER_H
#define KAVRIN_PLAYER_H

#include "player/kavrin_version.h"

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct kavrin_song kavrin_song;

/* Results of the calls that can fail. */
enum {
    KAVRIN_OK = 0,
    KAVRIN_CANNOT_OPEN = 1, /* the file cannot be opened or read; errno says why */
    KAVRIN_NOT_XM = 2,      /* no XM module: the first bytes are not an XM signature */
    KAVRIN_TOO_LARGE = 3,   /* larger than the largest module the loader reads (2 GiB) */
    KAVRIN_DAMAGED = 4,     /* an XM module that cannot be played */
    KAVRIN_OUT_OF_MEMORY = 5,
    KAVRIN_BUSY = 6,           /* another song holds the player */
    KAVRIN_BAD_ARGUMENT = 7,   /* a null song, an order beyond the song, a song that was not
                                  started */
    KAVRIN_UNKNOWN_LENGTH = 8, /* the song's end was not found within the limit */
    KAVRIN_BAD_RATE = 9        /* a rate outside KAVRIN_MIN_RATE..KAVRIN_MAX_RATE */
};

/* The output rates the player renders at, in Hz. */
#define KAVRIN_MIN_RATE 8000
#define KAVRIN_MAX_RATE 192000

/* The version of the library linked, as KAVRIN_VERSION gives that of these headers. */
int kavrin_version(void);

/* One line saying what a result means, e.g. "not an XM module". The text is static. */
const char* kavrin_result_text(int result);

/* Loading. On failure: null, and *result (when result is not null) says why. The song keeps
   what it needs of the bytes: kavrin_load_memory's data may be freed as soon as it returns. */
kavrin_song* kavrin_load_memory(const void* data, size_t size, int* result);
kavrin_song* kavrin_load_file(const char* path, int* result);
/* Stops the song if it plays and releases it; null is ignored, and so is a song already freed
   (unless a song loaded since took its address). */
void kavrin_free(kavrin_song* song);

/* Reads a module file as kavrin_load_file does - the first bytes must be an XM signature, a
   regular file's size is checked before it is read, and a pipe or device is read only up to the
   largest module - for hosts that serve the bytes to SongLoad. Release with kavrin_free_bytes. */
void* kavrin_read_file(const char* path, size_t* size, int* result);
void kavrin_free_bytes(void* bytes);

/* What the module holds. Names are as stored, without trailing spaces, with bytes outside
   printable ASCII shown as '?'; "" for an index outside the module. Indexes count from 0. The
   strings belong to the song and live until kavrin_free. */
const char* kavrin_title(const kavrin_song* song);
/* The name of the program that wrote the module, and the version of the file format it wrote:
   0x0104 for 1.04. */
const char* kavrin_tracker_name(const kavrin_song* song);
int kavrin_format_version(const kavrin_song* song);
/* The sample bytes the module's headers promise and its file does not hold: a file cut short.
   The song loads and plays without them (the missing part of each sample is silent). */
int64_t kavrin_missing_sample_bytes(const kavrin_song* song);
/* What is wrong with the file, in one line for people, or "" when nothing is: a file cut short
   says where it ends (inside its header, a pattern, an instrument or the sample data, patterns
   numbered from 0 and instruments from 1 as trackers show them). The song loads and plays all
   the same, with what the file does not hold left empty. Lives until kavrin_free. */
const char* kavrin_load_warning(const kavrin_song* song);
int kavrin_channel_count(const kavrin_song* song);
int kavrin_pattern_count(const kavrin_song* song);
int kavrin_order_count(const kavrin_song* song);
int kavrin_instrument_count(const kavrin_song* song);
int kavrin_sample_count(const kavrin_song* song, int instrument);
const char* kavrin_instrument_name(const kavrin_song* song, int instrument);
const char* kavrin_sample_name(const kavrin_song* song, int instrument, int sample);

/* The frames the song plays at rate Hz before it would play a row a second time (its end), in
   *frames; KAVRIN_UNKNOWN_LENGTH when that is more than max_seconds or the end cannot be found
   with bounded work; KAVRIN_BAD_RATE as kavrin_start. Call it when no song plays: it uses the
   player (KAVRIN_BUSY otherwise). */
int kavrin_song_length(kavrin_song* song, int rate, double max_seconds, int64_t* frames);
/* The same, and where in the song each row lies: rows[order * 256 + row], of
   KAVRIN_ROW_SLOTS entries, is the frame at which the row is first played from the song's start,
   or -1 for a row not played before the end (or before the search gave up). */
enum { KAVRIN_ROW_SLOTS = 256 * 256 };
int kavrin_song_rows(kavrin_song* song, int rate, double max_seconds, int64_t* frames,
                     int64_t* rows);
/* kavrin_song_rows that gives up with KAVRIN_UNKNOWN_LENGTH once stop(context) returns nonzero:
   it is asked every few milliseconds of the search, so that a host ends it at once on a signal
   or a user's request. rows and stop may be null. */
int kavrin_song_rows_stoppable(kavrin_song* song, int rate, double max_seconds, int64_t* frames,
                               int64_t* rows, int (*stop)(void* context), void* context);

/* Rendering into your own buffer. */

/* Claims the player and starts the song from its beginning at rate Hz (KAVRIN_MIN_RATE..
   KAVRIN_MAX_RATE, KAVRIN_BAD_RATE otherwise). Starting the song that holds the player again
   restarts it. */
int kavrin_start(kavrin_song* song, int rate);
/* Frees the player for another song, or for SongPlay. The song stays loaded. */
void kavrin_stop(kavrin_song* song);

/* Renders up to frame_count stereo frames (left, right) into frames and returns how many it
   wrote: fewer than asked only at the song's end when not looping, 0 after it, -1 when the song
   is not started or frames is null. int16 gives the same bits as the player through the device at
   the same rate; float is the same mix scaled to 1.0 for full scale (values beyond it are not
   clipped). */
long kavrin_render_int16(kavrin_song* song, int16_t* frames, long frame_count);
long kavrin_render_float(kavrin_song* song, float* frames, long frame_count);

/* How the song plays. KAVRIN_PROFILE_FT2, the default of every song loaded here, plays the XM
   format as FastTracker 2 does. KAVRIN_PROFILE_SEED plays the player's own older dialect (mirrored
   stereo, no E commands), as the classic API's SongLoad songs and the intro do, bit for bit as
   before. Set it before kavrin_start or kavrin_song_length; a playing song changes from its next
   tick. KAVRIN_BAD_ARGUMENT for another value. */
enum { KAVRIN_PROFILE_SEED = 0, KAVRIN_PROFILE_FT2 = 1 };
int kavrin_set_profile(kavrin_song* song, int profile);
int kavrin_profile(const kavrin_song* song);

/* 0 (the default): the song ends where it would play a row a second time, as xmplay ends it.
   1: it plays on as the module says (usually from its restart position). */
void kavrin_set_looping(kavrin_song* song, int loop);

/* Goes on at the first row of order position `order` from the next frame rendered. The song's
   end is then where a row played since the seek would be played again. */
int kavrin_seek_order(kavrin_song* song, int order);

typedef struct kavrin_position {
    int order;   /* position in the order table */
    int pattern; /* the pattern the order plays */
    int row;
    int speed;      /* ticks per row */
    int bpm;        /* the tempo */
    double seconds; /* of sound since kavrin_start or SongPlay */
} kavrin_position;

/* Where the song stands after the last frame rendered. The player renders 20 ms blocks, as it
   does for the device, and hands them out as asked: the row may be one that starts up to 20 ms
   later. At the song's end (not looping) it is the last row played. seconds counts the frames
   handed out exactly. */
int kavrin_rendered_position(const kavrin_song* song, kavrin_position* position);

/* Both ways of playing. */

/* Scales all the player's output; 1 (the default) leaves it as it is, 0 silences it, values
   above 1 amplify (up to where the 16-bit output clips); a negative value is taken as 0 and one
   that is not finite is ignored. Applies
   from the next frame rendered: through the device, that is heard after the buffer the player
   keeps ahead (about two seconds). */
void kavrin_set_master_volume(float volume);
/* Narrows the stereo image: 1 (the default) leaves it as mixed, 0 plays both sides' middle on
   each (mono), values between keep that part of what differs between left and right; values
   outside 0..1 are taken as the nearest end. Applies as the master volume does. */
void kavrin_set_stereo_separation(float separation);
/* Silences channel 0..31 (muted non-zero) or gives it back its sound (muted 0); the channel's
   sound glides there in a few milliseconds and its notes go on silently meanwhile. Another
   channel number changes nothing and gives KAVRIN_BAD_ARGUMENT. */
int kavrin_mute_channel(int channel, int muted);

/* For hosts that let the player drive the device (SongPlay). */

/* Registers file callbacks (SetFileCallbacks) that open data[0, size) under any name, so that
   SongLoad loads a module held in memory, such as one built into your program. The bytes must
   outlive every SongLoad that reads them. */
void kavrin_serve_memory(const void* data, size_t size);

/* The buffer length setting, from the next SoundInit: 100 to 1000 ms; the player keeps twice
   that ahead of the device (two seconds by default). What the controls change is heard after
   the buffer: a shorter one answers them sooner. */
int kavrin_set_buffer_length(int milliseconds);

/* 1: the device plays silence from the next block rendered and the song stands still; 0: the
   song goes on from there. It holds for the songs played after, until changed. */
void kavrin_pause(int paused);

/* Goes on at the first row of order position `order` from the next block rendered. The song's
   end is then where a row played since the jump would be played again. */
int kavrin_jump_order(int order);

/* 1 (the default): the song plays on as the module says. 0: it ends where it would play a row a
   second time (looked for among the rows played from then on), and the device plays silence
   after it. It holds for the songs played after, until changed. */
void kavrin_set_device_looping(int loop);

/* What the device plays now: the order, pattern and row of the 20 ms block it is playing, and
   the seconds of song it has played since SongPlay (silence while paused or after the end left
   out). Returns 0 when no song plays through the device. */
int kavrin_audible_position(kavrin_position* position);
/* 1 once the device plays the silence after the song's end (see kavrin_set_device_looping). */
int kavrin_audible_end(void);
/* Ends the playing song at once, in silence (SongStop leaves the device repeating its last
   two seconds until SoundClose). The device stays open for the next SongPlay. */
void kavrin_stop_now(void);

#ifdef __cplusplus
}
#endif

#endif
