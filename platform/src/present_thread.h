// Shows frames on a thread of its own, so that a slow screen (a wait for the display's refresh,
// a slow driver) never holds up the frame loop: Present hands over a copy of the frame and
// returns at once; the thread shows the latest frame handed over whenever it is free, and skips
// those that were replaced while it was busy.
#pragma once

#include "platform/frame.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

class PresentThread {
  public:
    using Show = std::function<void(const Frame&)>;

    // Starts the thread on the platform's clock; `show` runs on it.
    explicit PresentThread(Show show);
    PresentThread(const PresentThread&) = delete;
    PresentThread& operator=(const PresentThread&) = delete;
    ~PresentThread();

    void Present(const Frame& frame);
    // Runs `task` on the thread (what must happen where the frames are shown, as making the
    // renderer) and returns once it has run.
    void Run(std::function<void()> task);

  private:
    void Loop();

    Show show;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint16_t> latest; // the frame handed over last, rows packed
    Frame latestFrame{};
    bool fresh = false;
    std::function<void()> task;
    bool taskDone = true;
    bool stopping = false;
    std::thread thread;
};

} // namespace platform
