// Loads one module once, in a process of its own, and prints the processor time the load took in
// nanoseconds: what a user waits for when a player starts on a module. load_bench runs it.
#include "player/kavrin_player.h"

#include <cstdio>
#include <ctime>

namespace {

long long ProcessorNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1000000000LL + now.tv_nsec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: load_once MODULE\n", stderr);
        return 2;
    }
    const long long start = ProcessorNanoseconds();
    kavrin_song* song = kavrin_load_file(argv[1], nullptr);
    const long long took = ProcessorNanoseconds() - start;
    if (song == nullptr) {
        std::fprintf(stderr, "load_once: %s does not load\n", argv[1]);
        return 1;
    }
    kavrin_free(song);
    std::printf("%lld\n", took);
    return 0;
}
