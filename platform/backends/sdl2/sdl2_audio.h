// SDL's audio device as the one the wave mapper opens.
#pragma once

namespace platform {

// Makes SDL's audio device the program's audio device.
void UseSdl2Audio();

} // namespace platform
