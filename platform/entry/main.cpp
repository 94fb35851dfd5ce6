// The process entry of programs that run WinMain on a desktop: the SDL2 backend, real time.
#include "run_win_main.h"
#include "sdl2_audio.h"
#include "sdl2_backend.h"

#include <cstdlib>
#include <string>

namespace {

// WinMain's command line is what follows the program's name.
std::string CommandLine(int argc, char** argv) {
    std::string line;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            line += ' ';
        line += argv[i];
    }
    return line;
}

} // namespace

int main(int argc, char** argv) {
    std::string commandLine = CommandLine(argc, argv);
    platform::UseSdl2Audio();
    int result = platform::RunWinMain(platform::Sdl2Backend(), commandLine.data());
    // Through exit, so that the program's static objects are destroyed after WinMain returns.
    std::exit(result);
}
