#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

// The thread that decodes the current image at start-up, at the lowest priority, ahead of any
// reader. The writer's thread may select an image too, so starting and stopping are serialised.
class LoadAheadThread
{
public:
    LoadAheadThread() = default;
    // The owner stops it first; this only joins one that ended on its own.
    ~LoadAheadThread();
    LoadAheadThread(const LoadAheadThread&) = delete;
    LoadAheadThread& operator=(const LoadAheadThread&) = delete;

    // Runs load on the thread unless one was started before or wanted, called under the same lock
    // as Stop, says no. Without a thread nothing runs: the window's own load reads the image.
    void Start(const std::function<bool()>& wanted, std::function<void()> load);
    // Raises stop until the thread has ended; from any thread but its own.
    void Stop(std::atomic<bool>& stop);

private:
    std::mutex mutex_;
    std::thread thread_;
};
