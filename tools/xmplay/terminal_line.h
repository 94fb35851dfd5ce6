// A line on a terminal that is rewritten in place: on standard error when it is a terminal, else,
// if allowed, on standard output when that is one, else nowhere.
#pragma once

#include <cstdio>
#include <string>

namespace xmplay {

class TerminalLine {
  public:
    enum class Streams { ErrorOnly, ErrorOrOutput };
    // enabled false: shows nothing (quiet).
    TerminalLine(bool enabled, Streams streams);
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;
    // Ends the line, so what follows starts on a fresh one.
    ~TerminalLine();
    // Ends the line now; nothing more is shown.
    void Close();

    bool Shown() const { return stream_ != nullptr; }
    // Replaces the line's text.
    void Show(const std::string& text);

  private:
    std::FILE* stream_ = nullptr;
    bool written_ = false;
};

} // namespace xmplay
