#include "terminal_line.h"

#include "terminal_width.h"

#include <unistd.h>

namespace xmplay {

namespace {

// Lines on files and pipes, and terminals that cannot tell their width.
constexpr int DefaultWidth = 80;

} // namespace

TerminalLine::TerminalLine(bool enabled, Streams streams) : enabled_(enabled) {
    if (!enabled)
        return;
    if (isatty(STDERR_FILENO))
        stream_ = stderr;
    else if (streams == Streams::ErrorOrOutput && isatty(STDOUT_FILENO))
        stream_ = stdout;
    if (stream_ == nullptr)
        return;
    FollowResizes();
    columns_ = TerminalColumns(stream_);
}

TerminalLine::~TerminalLine() {
    Close();
}

void TerminalLine::Close() {
    if (written_)
        std::fputc('\n', stream_);
    stream_ = nullptr;
    enabled_ = false;
    written_ = false;
}

int TerminalLine::Width() {
    if (stream_ != nullptr && TerminalResized())
        columns_ = TerminalColumns(stream_);
    if (columns_ <= 0)
        return DefaultWidth;
    // The last column is left free: a cursor there wraps the line on some terminals.
    return columns_ - 1;
}

void TerminalLine::Print(const std::string& text) {
    if (!enabled_)
        return;
    std::FILE* stream = stream_ != nullptr ? stream_ : stderr;
    if (written_)
        std::fputs("\r\033[K", stream);
    std::fprintf(stream, "%s\n", text.c_str());
    std::fflush(stream);
    written_ = false;
}

void TerminalLine::Finish(const std::string& text) {
    if (stream_ != nullptr)
        Show(text);
    else if (enabled_)
        Print(text);
    Close();
}

void TerminalLine::Show(const std::string& text) {
    if (stream_ == nullptr)
        return;
    // Back to the start of the line, the text, and the rest of the old text erased.
    std::fprintf(stream_, "\r%s\033[K", text.c_str());
    std::fflush(stream_);
    written_ = true;
}

} // namespace xmplay
