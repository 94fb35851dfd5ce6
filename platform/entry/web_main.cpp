// The process entry of the browser build: runs on its own worker (PROXY_TO_PTHREAD), so that
// WinMain's loop may block while the page's main thread goes on drawing and playing.
#include "run_win_main.h"
#include "web_audio.h"
#include "web_backend.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

// Where the linker placed the program's first static data.
extern "C" char __global_base;

int main() {
    // A pointer below 64 KiB reads as a resource number (MAKEINTRESOURCE), so a string there
    // would be taken for one: fail loudly rather than miss window classes and bitmaps silently.
    if (reinterpret_cast<std::uintptr_t>(&__global_base) < 0x10000) {
        std::fprintf(stderr, "intro: static data starts below 64 KiB; link with "
                             "-sGLOBAL_BASE=65536\n");
        std::exit(1);
    }
    platform::UseWebAudio();
    char noArguments[] = "";
    int result = platform::RunWinMain(platform::WebBackend(), noArguments);
    // Through exit, so that the program's static objects are destroyed and the page is told.
    std::exit(result);
}
