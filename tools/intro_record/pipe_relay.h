// Passes bytes from one descriptor to another on a thread of its own, holding what the reader has
// not taken yet (up to a limit), so that the writer is not held up while the reader waits for
// something else first. ffmpeg opens its inputs one after the other and reads the sound before
// it takes more frames, while the sound is made only as the frames go out.
#pragma once

#include <cstddef>
#include <thread>

class PipeRelay {
  public:
    PipeRelay() = default;
    PipeRelay(const PipeRelay&) = delete;
    PipeRelay& operator=(const PipeRelay&) = delete;
    ~PipeRelay() { Join(); }

    // Takes both descriptors over. When `to` fails, `from` is closed, so the writer sees the
    // broken pipe.
    void Start(int from, int to, std::size_t capacity);
    // Once the writer has closed its end: waits until everything has been passed on.
    void Join();

  private:
    std::thread thread;
};
