// A line on a terminal that shows how far a long recording has come, redrawn a few times a
// second; nothing when standard error is not a terminal.
#pragma once

#include <chrono>

class ProgressLine {
  public:
    ProgressLine();
    // Shows that `frames` of `total` are written (total 0: not known in advance).
    void Show(int frames, int total);
    // Takes the line away, before the program's last words.
    void Clear();

  private:
    bool shown = false;
    bool terminal;
    std::chrono::steady_clock::time_point drawn;
};
