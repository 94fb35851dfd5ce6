// artgen OUTPUT_DIR: writes the intro's pictures and icon (resources/art).
// The same bytes come out on every run.

#include "art_set.h"

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2 || std::string(argv[1]) == "--help") {
        std::fprintf(stderr,
                     "usage: artgen OUTPUT_DIR\n"
                     "Writes the intro's art (background, font, credit strips, ball and icon)\n"
                     "into OUTPUT_DIR, normally resources/art.\n");
        // --help as the only argument exits 0 and a wrong argument count exits 2. Any exception
        // inside the try block exits 1.
        return argc == 2 ? 0 : 2;
    }
    try {
        const std::filesystem::path directory = argv[1];
        // Creates any missing parent directories too; a failure throws and is reported like a
        // write error.
        std::filesystem::create_directories(directory);
        // Files are written one at a time. An error stops the run and leaves the files already
        // written in place.
        for (const artgen::ArtFile& file : artgen::MakeArtSet()) {
            const std::filesystem::path path = directory / file.name;
            std::ofstream out(path, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.bytes.data()),
                      static_cast<std::streamsize>(file.bytes.size()));
            // If opening or writing failed, the stream's fail state makes flush test false, so
            // this one check covers both.
            if (!out.flush())
                throw std::runtime_error("cannot write " + path.string());
            std::printf("%s (%zu bytes)\n", path.string().c_str(), file.bytes.size());
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artgen: %s\n", error.what());
        return 1;
    }
    return 0;
}
