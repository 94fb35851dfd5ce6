// CreateThread and the calls on its handles. Threads run on the platform's clock: the virtual
// clock knows of each from its creation to its end.
#include "clock.h"
#include "platform/win32.h"
#include "thread_priority.h"

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace {

struct ThreadObject {
    std::thread thread;
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    pid_t threadId = 0; // the kernel's id, for its nice value
    bool ended = false;

    void Signal(bool ThreadObject::*what) {
        {
            std::lock_guard lock(mutex);
            this->*what = true;
        }
        changed.notify_all();
    }
    void Await(bool ThreadObject::*what) {
        std::unique_lock lock(mutex);
        changed.wait(lock, [&] { return this->*what; });
    }
    bool HasEnded() {
        std::lock_guard lock(mutex);
        return ended;
    }
};

std::mutex handlesMutex;
std::map<HANDLE, std::shared_ptr<ThreadObject>> threads;

std::shared_ptr<ThreadObject> Find(HANDLE handle) {
    std::lock_guard lock(handlesMutex);
    auto found = threads.find(handle);
    return found != threads.end() ? found->second : nullptr;
}

} // namespace

HANDLE WINAPI CreateThread(LPSECURITY_ATTRIBUTES, SIZE_T, LPTHREAD_START_ROUTINE start,
                           LPVOID parameter, DWORD creationFlags, LPDWORD threadId) {
    if (start == nullptr || creationFlags != 0)
        return nullptr;
    auto object = std::make_shared<ThreadObject>();
    try {
        object->thread = platform::StartClockedThread([object, start, parameter] {
            object->threadId = platform::CurrentThreadId();
            object->Signal(&ThreadObject::started);
            start(parameter);
            object->Signal(&ThreadObject::ended);
        });
    } catch (const std::system_error&) {
        // The system refused a thread: NULL, as Windows says it.
        return nullptr;
    }
    // Waits for the thread's kernel id, so that its priority can be set at once.
    object->Await(&ThreadObject::started);
    if (threadId != nullptr)
        *threadId = static_cast<DWORD>(object->threadId);
    HANDLE handle = object.get();
    std::lock_guard lock(handlesMutex);
    threads[handle] = std::move(object);
    return handle;
}

BOOL WINAPI SetThreadPriority(HANDLE handle, int priority) {
    auto object = Find(handle);
    if (!object ||
        (priority != THREAD_PRIORITY_NORMAL && priority != THREAD_PRIORITY_TIME_CRITICAL))
        return FALSE;
    // On the virtual clock no thread races real time: a priority that falls short goes unsaid.
    if (priority == THREAD_PRIORITY_TIME_CRITICAL)
        platform::RaiseToTimeCritical(object->thread.native_handle(), object->threadId,
                                      !platform::ClockIsVirtual());
    else
        platform::ReturnToNormalPriority(object->thread.native_handle(), object->threadId);
    return TRUE;
}

DWORD WINAPI WaitForSingleObject(HANDLE handle, DWORD milliseconds) {
    auto object = Find(handle);
    if (!object)
        return WAIT_FAILED;
    if (milliseconds == INFINITE) {
        platform::ClockWaitElsewhere([&] { object->Await(&ThreadObject::ended); });
        return WAIT_OBJECT_0;
    }
    std::uint64_t deadline = platform::ClockNow() + milliseconds;
    while (!object->HasEnded()) {
        if (platform::ClockNow() >= deadline)
            return WAIT_TIMEOUT;
        platform::ClockSleep(1);
    }
    return WAIT_OBJECT_0;
}

BOOL WINAPI CloseHandle(HANDLE handle) {
    std::shared_ptr<ThreadObject> object;
    {
        std::lock_guard lock(handlesMutex);
        auto found = threads.find(handle);
        if (found == threads.end())
            return FALSE;
        object = std::move(found->second);
        threads.erase(found);
    }
    // A thread that has returned is only leaving the clock and is joined; one that still runs
    // goes on alone, as it does on Windows.
    if (object->HasEnded() && object->thread.get_id() != std::this_thread::get_id())
        object->thread.join();
    else
        object->thread.detach();
    return TRUE;
}
