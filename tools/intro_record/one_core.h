// The intro's threads take turns on the virtual clock, one running at a time. Kept on one core,
// each hands over to the next without waking another core, which on a virtual machine costs a
// call to the host at every turn.
#pragma once

// Keeps the calling thread, and the threads it starts from now on, on the core it runs on.
// Threads started before, as the video writer's and ffmpeg, stay free to use any core.
void KeepToThisCore();
