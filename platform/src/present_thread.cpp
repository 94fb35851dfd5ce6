/*
 * Present copies a frame into `latest` under the mutex and marks it fresh; Loop wakes on `changed`
 * and shows it outside the lock. Run hands a task to the same thread and waits for taskDone, and
 * the destructor sets stopping and joins. Every blocking wait is wrapped in ClockWaitElsewhere.
 */
#include "present_thread.h"

#include "clock.h"

#include <algorithm>

namespace platform {

PresentThread::PresentThread(Show show) : show(std::move(show)) {
    thread = StartClockedThread([this] { Loop(); });
}

PresentThread::~PresentThread() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    changed.notify_all();
    ClockWaitElsewhere([this] { thread.join(); });
}

void PresentThread::Present(const Frame& frame) {
    {
        std::lock_guard lock(mutex);
        latest.resize(static_cast<std::size_t>(frame.width) * frame.height);
        for (int y = 0; y < frame.height; ++y)
            std::copy_n(frame.pixels + static_cast<std::size_t>(y) * frame.pitch, frame.width,
                        latest.begin() + static_cast<std::ptrdiff_t>(y) * frame.width);
        // The pitch equals the width because the rows are packed; pixels stays null until Loop
        // points it at its own buffer.
        latestFrame = {nullptr, frame.width, frame.height, frame.width};
        fresh = true;
    }
    changed.notify_all();
}

void PresentThread::Run(std::function<void()> task) {
    {
        std::lock_guard lock(mutex);
        this->task = std::move(task);
        taskDone = false;
    }
    changed.notify_all();
    ClockWaitElsewhere([this] {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return taskDone; });
    });
}

void PresentThread::Loop() {
    std::vector<std::uint16_t> showing;
    for (;;) {
        std::function<void()> work;
        Frame frame{};
        ClockWaitElsewhere([this] {
            std::unique_lock lock(mutex);
            changed.wait(lock, [this] { return stopping || task || fresh; });
        });
        {
            std::lock_guard lock(mutex);
            // Tasks come before frames, and stopping is honoured only once neither is pending, so
            // a frame handed over before destruction is still shown.
            if (task) {
                work = std::move(task);
                task = nullptr;
            } else if (fresh) {
                // Swapped rather than copied: show reads `showing` without the lock while Present
                // refills the old buffer, which it resizes first.
                showing.swap(latest);
                frame = latestFrame;
                frame.pixels = showing.data();
                fresh = false;
            } else if (stopping) {
                return;
            }
        }
        if (work) {
            work();
            {
                std::lock_guard lock(mutex);
                taskDone = true;
            }
            changed.notify_all();
        } else if (frame.pixels != nullptr) {
            show(frame);
        }
    }
}

} // namespace platform
