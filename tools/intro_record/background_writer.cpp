#include "background_writer.h"

BackgroundWriter::BackgroundWriter(platform::OutputFile& file) : file(file) {
    // A plain thread, not one the virtual clock knows of: the clock must not run on while the
    // frame loop waits for the disk, or the recording would depend on the disk's speed.
    thread = std::thread([this] { Loop(); });
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    queued.notify_one();
    thread.join();
}

std::uint64_t BackgroundWriter::Queue(std::vector<Piece> pieces) {
    std::uint64_t turn = 0;
    {
        std::lock_guard lock(mutex);
        waiting.push_back(std::move(pieces));
        turn = ++turnsQueued;
    }
    queued.notify_one();
    return turn;
}

void BackgroundWriter::WaitFor(std::uint64_t turn) {
    std::unique_lock lock(mutex);
    done.wait(lock, [&] { return turnsDone >= turn; });
}

bool BackgroundWriter::Failed(std::string& error) {
    std::lock_guard lock(mutex);
    if (failure.empty())
        return false;
    error = failure;
    return true;
}

bool BackgroundWriter::Finish(std::string& error) {
    WaitFor(turnsQueued); // only the thread that queues calls this, so the count holds still
    return !Failed(error);
}

void BackgroundWriter::Loop() {
    for (;;) {
        std::vector<Piece> pieces;
        bool writing = false;
        {
            std::unique_lock lock(mutex);
            queued.wait(lock, [this] { return stopping || !waiting.empty(); });
            if (waiting.empty())
                return;
            pieces = std::move(waiting.front());
            waiting.pop_front();
            writing = failure.empty();
        }
        std::string error;
        if (writing) {
            for (Piece piece : pieces) {
                if (!file.Write(piece.data(), piece.size(), error))
                    break;
            }
        }
        {
            std::lock_guard lock(mutex);
            if (!error.empty())
                failure = error; // only this thread sets it, and only while it was empty
            ++turnsDone;
        }
        done.notify_all();
    }
}
