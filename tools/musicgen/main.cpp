// Writes the intro's music module: musicgen OUTPUT.xm
#include <cstdio>
#include <exception>
#include <fstream>
#include <string>

#include "song.h"
#include "xmwriter/xm_writer.h"

int main(int argc, char** argv) {
    // An option is never taken for the output's name: "musicgen --help" writes no file.
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: musicgen OUTPUT.xm\n"
                     "Writes the intro's music module, normally resources/music/zorbel.xm.\n");
        return argc == 2 && std::string(argv[1]) == "--help" ? 0 : 2;
    }
    try {
        const std::vector<uint8_t> bytes = xmwriter::WriteXm(musicgen::ComposeSong());
        std::ofstream out(argv[1], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "musicgen: cannot write %s\n", argv[1]);
            return 1;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "musicgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
