// The intro's three hooks, which the shell's WinMain calls on the main thread.
#pragma once

// Once, after the window exists: nonzero when the display, images, text and sound are ready.
int IntroSetup();
// Whenever a frame is due: draws and presents one frame. Returns 1.
int IntroFrame();
// Once, after the loop ends, whether or not set-up succeeded: stops the music, releases the
// display objects.
int IntroShutdown();
