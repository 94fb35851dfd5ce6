// Writes to an output on a thread of its own, so that the system's copying of a large stream
// (into the page cache, or into a pipe) overlaps the making of what comes next:
//
//     BackgroundWriter writer(file);
//     auto turn = writer.Queue({header, picture}); // returns at once
//     ...                                          // header and picture stay untouched until
//     writer.WaitFor(turn);                        // this returns
//     if (!writer.Finish(error)) ...               // all written, or the first failure
//
// After a failure nothing more is written: what is queued is dropped, and Failed says why.
#pragma once

#include "platform/output_file.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

class BackgroundWriter {
  public:
    using Piece = std::span<const std::uint8_t>;

    explicit BackgroundWriter(platform::OutputFile& file);
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;
    // Writes what is still queued, then ends the thread.
    ~BackgroundWriter();

    // Queues `pieces`, to be written one after another after everything queued before. The
    // number returned is the turn WaitFor takes.
    std::uint64_t Queue(std::vector<Piece> pieces);
    // Returns once the pieces of `turn`, and all queued before them, are written or dropped.
    void WaitFor(std::uint64_t turn);
    // Whether a write failed; `error` then says how.
    bool Failed(std::string& error);
    // Waits until everything queued is written; false, with `error`, if a write failed.
    bool Finish(std::string& error);

  private:
    void Loop();

    platform::OutputFile& file;
    std::mutex mutex;
    std::condition_variable queued;
    std::condition_variable done;
    std::deque<std::vector<Piece>> waiting;
    std::uint64_t turnsQueued = 0;
    std::uint64_t turnsDone = 0;
    std::string failure;
    bool stopping = false;
    std::thread thread;
};
