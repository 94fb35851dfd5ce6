// SDL's audio device as a module that xmplay loads only when it plays through the device: SDL and
// the fifty libraries it needs take longer to load than most modules take to render. The module
// finds the rest of the platform in the program that loads it.
#include "sdl2_audio.h"

extern "C" void XmplayUseSdl2Audio() {
    platform::UseSdl2Audio();
}
