/* Plays an XM module through SDL's audio device with an audio callback of its own, which renders
   through the player's host API, and prints the order and row being heard:
   sdl_player MODULE.xm [SECONDS] */
#include <player/kavrin_player.h>

#include <SDL.h>

#include <stdio.h>
#include <stdlib.h>

static kavrin_song* song;
static SDL_atomic_t ended;

/* SDL's audio thread: the only thread that renders. */
static void fill(void* unused, Uint8* stream, int length) {
    (void)unused;
    long frames = length / 4;
    long got = kavrin_render_int16(song, (int16_t*)stream, frames);
    if (got < frames) { /* the song's end: silence after it */
        SDL_memset(stream + 4 * got, 0, (size_t)(4 * (frames - got)));
        SDL_AtomicSet(&ended, 1);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: sdl_player MODULE.xm [SECONDS]\n");
        return 2;
    }
    double seconds = argc > 2 ? atof(argv[2]) : 1e9;
    int result;
    song = kavrin_load_file(argv[1], &result);
    if (!song) {
        fprintf(stderr, "sdl_player: %s: %s\n", argv[1], kavrin_result_text(result));
        return 1;
    }
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        fprintf(stderr, "sdl_player: %s\n", SDL_GetError());
        return 1;
    }
    SDL_AudioSpec want = {0}, have;
    want.freq = 44100;
    want.format = AUDIO_S16SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = fill;
    SDL_AudioDeviceID device = SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    if (device == 0) {
        fprintf(stderr, "sdl_player: %s\n", SDL_GetError());
        return 1;
    }
    kavrin_start(song, have.freq);
    SDL_PauseAudioDevice(device, 0);

    kavrin_position heard = {0};
    while (!SDL_AtomicGet(&ended) && heard.seconds < seconds) {
        SDL_Delay(100);
        /* The callback does not run while the device is locked. What it rendered last is heard
           within one callback's buffer. */
        SDL_LockAudioDevice(device);
        kavrin_rendered_position(song, &heard);
        SDL_UnlockAudioDevice(device);
        printf("\r%6.2f s  order %3d  pattern %3d  row %3d", heard.seconds, heard.order,
               heard.pattern, heard.row);
        fflush(stdout);
    }
    printf("\n");
    SDL_CloseAudioDevice(device);
    kavrin_free(song);
    SDL_Quit();
    return 0;
}
