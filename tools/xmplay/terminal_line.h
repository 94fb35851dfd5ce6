// A line on a terminal that is rewritten in place: on standard error when it is a terminal, else,
// if allowed, on standard output when that is one. Elsewhere (a file, a pipe) there are no
// updates in place: standard error gets whole lines only, the headings and the final state.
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

    // Whether updates in place are shown.
    bool Shown() const { return stream != nullptr; }
    // The columns a line may fill: the terminal's width, read again after the window is resized.
    int Width();
    // Replaces the line's text.
    void Show(const std::string& text);
    // Prints text as a line of its own, above the updated line.
    void Print(const std::string& text);
    // Shows the final state and ends the line.
    void Finish(const std::string& text);

  private:
    std::FILE* stream = nullptr; // the terminal updated in place
    int columns = 0;             // its width when last read; 0: unknown
    bool enabled = false;
    bool written = false;
};

} // namespace xmplay
