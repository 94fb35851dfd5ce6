/*
 * Draws progress on standard error only when that is a terminal, and at most once per 250 ms after
 * the first drawing. A leading carriage return makes each drawing overwrite the last, and Clear
 * blanks the line with an erase-to-end escape.
 */
#include "progress_line.h"

#include <cstdio>
#ifdef _WIN32
#include <io.h>
#define isatty _isatty
#else
#include <unistd.h>
#endif

namespace {

constexpr auto RedrawInterval = std::chrono::milliseconds(250);

} // namespace

ProgressLine::ProgressLine() : terminal(isatty(2) != 0) {}

void ProgressLine::Show(int frames, int total) {
    auto now = std::chrono::steady_clock::now();
    if (!terminal || (shown && now - drawn < RedrawInterval))
        return;
    drawn = now;
    shown = true;
    if (total > 0)
        std::fprintf(stderr, "\rintro-record: frame %d of %d (%d%%)", frames, total,
                     frames * 100 / total);
    else
        std::fprintf(stderr, "\rintro-record: frame %d", frames);
}

void ProgressLine::Clear() {
    if (shown)
        std::fputs("\r\033[K", stderr);
    shown = false;
}
