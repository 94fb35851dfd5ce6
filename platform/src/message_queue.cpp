// The per-thread message queues: posting, peeking and dispatching.
#include "backend.h"
#include "clock.h"
#include "windowing.h"

#include <algorithm>
#include <deque>
#include <map>
#include <mutex>

namespace {

struct MessageQueue {
    std::deque<MSG> posted;
    bool quitPosted = false;
    WPARAM quitCode = 0;
    bool foundEmpty = false; // the last PeekMessageA found nothing posted, and nothing came since
};

std::mutex queuesMutex;
std::map<std::thread::id, MessageQueue> queues; // made on first use by each thread

void Post(std::thread::id thread, const MSG& message) {
    std::lock_guard lock(queuesMutex);
    MessageQueue& queue = queues[thread];
    queue.posted.push_back(message);
    queue.foundEmpty = false;
}

bool InRange(UINT message, UINT filterMin, UINT filterMax) {
    return (filterMin == 0 && filterMax == 0) || (message >= filterMin && message <= filterMax);
}

MSG QuitMessage(WPARAM code) {
    return {nullptr, WM_QUIT, code, 0, static_cast<DWORD>(platform::ClockNow()), {0, 0}};
}

} // namespace

namespace platform {

void DiscardMessagesFor(HWND window) {
    std::lock_guard lock(queuesMutex);
    for (auto& [thread, queue] : queues)
        std::erase_if(queue.posted,
                      [window](const MSG& message) { return message.hwnd == window; });
}

bool ConsumeEmptyPeek() {
    std::lock_guard lock(queuesMutex);
    auto found = queues.find(std::this_thread::get_id());
    if (found == queues.end())
        return false;
    bool idle = found->second.foundEmpty;
    found->second.foundEmpty = false;
    return idle;
}

void ForgetMessages() {
    std::lock_guard lock(queuesMutex);
    queues.clear();
}

} // namespace platform

// As on Windows, the quit message comes only when no posted message is left, and WM_PAINT only
// when the quit has not come either; it keeps coming until the window is painted.
BOOL WINAPI PeekMessageA(LPMSG message, HWND window, UINT filterMin, UINT filterMax,
                         UINT removeMsg) {
    if (message == nullptr)
        return FALSE;
    platform::CurrentBackend().PumpInput();
    std::lock_guard lock(queuesMutex);
    MessageQueue& queue = queues[std::this_thread::get_id()];
    auto found = std::find_if(queue.posted.begin(), queue.posted.end(), [&](const MSG& posted) {
        return (window == nullptr || posted.hwnd == window) &&
               InRange(posted.message, filterMin, filterMax);
    });
    bool remove = (removeMsg & PM_REMOVE) != 0;
    if (found != queue.posted.end()) {
        *message = *found;
        if (remove)
            queue.posted.erase(found);
        return TRUE;
    }
    if (queue.quitPosted && window == nullptr && InRange(WM_QUIT, filterMin, filterMax)) {
        *message = QuitMessage(queue.quitCode);
        if (remove)
            queue.quitPosted = false;
        return TRUE;
    }
    // With nothing but painting left the thread has nothing to do: its clock may move on.
    queue.foundEmpty = true;
    HWND toPaint = platform::WindowNeedingPaint(std::this_thread::get_id(), window);
    if (toPaint != nullptr && InRange(WM_PAINT, filterMin, filterMax)) {
        *message = {toPaint, WM_PAINT, 0, 0, static_cast<DWORD>(platform::ClockNow()), {0, 0}};
        return TRUE;
    }
    return FALSE;
}

// Nothing in the program reads character messages, so none are made.
BOOL WINAPI TranslateMessage(const MSG*) {
    return FALSE;
}

LRESULT WINAPI DispatchMessageA(const MSG* message) {
    if (message == nullptr)
        return 0;
    auto record = platform::FindWindowRecord(message->hwnd);
    if (!record)
        return 0;
    return record->procedure(message->hwnd, message->message, message->wParam, message->lParam);
}

// A null window posts to the calling thread's own queue.
BOOL WINAPI PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    std::thread::id thread = std::this_thread::get_id();
    if (window != nullptr) {
        auto record = platform::FindWindowRecord(window);
        if (!record)
            return FALSE;
        thread = record->owner;
    }
    Post(thread,
         {window, message, wParam, lParam, static_cast<DWORD>(platform::ClockNow()), {0, 0}});
    return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) {
    std::lock_guard lock(queuesMutex);
    MessageQueue& queue = queues[std::this_thread::get_id()];
    queue.quitPosted = true;
    queue.quitCode = static_cast<WPARAM>(exitCode);
    queue.foundEmpty = false;
}
