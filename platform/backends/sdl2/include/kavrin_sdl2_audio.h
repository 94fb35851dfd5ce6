/* kavrin_sdl2_audio.h - real sound for hosts that let the player drive the audio device.

   Link KavrinPlayer::sdl2_audio (CMake) and call kavrin_use_sdl2_audio() once before SoundInit:
   the player then plays through SDL's audio device, or, where there is none, in silence that keeps
   time, with one line on standard error. */
#ifndef KAVRIN_SDL2_AUDIO_H
#define KAVRIN_SDL2_AUDIO_H

#ifdef __cplusplus
extern "C" {
#endif

/* Makes SDL's audio device the one SoundInit opens. */
void kavrin_use_sdl2_audio(void);

#ifdef __cplusplus
}
#endif

#endif
