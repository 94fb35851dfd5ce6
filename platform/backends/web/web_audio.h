// The page's AudioWorklet as the audio device the wave mapper opens.
#pragma once

namespace platform {

// Makes the page's AudioWorklet the program's audio device. The page must have started it
// (Module.webPage.startAudio) before the program opens the device.
void UseWebAudio();

} // namespace platform
