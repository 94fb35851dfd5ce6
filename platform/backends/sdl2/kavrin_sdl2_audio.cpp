/*
 * Gives C hosts a C-linkage way to make SDL's audio device the player's device.
 */
#include "kavrin_sdl2_audio.h"

#include "sdl2_audio.h"

extern "C" void kavrin_use_sdl2_audio() {
    platform::UseSdl2Audio();
}
