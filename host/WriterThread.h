#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

// Runs the writer's steps one at a time on a thread of its own, so that the GUI thread never
// waits for a tile's filtering or an image's encoding. A step reports back by itself (by posting
// to the GUI thread); the destructor lets a running step end and joins the thread.
class WriterThread
{
public:
    WriterThread();
    ~WriterThread();
    WriterThread(const WriterThread&) = delete;
    WriterThread& operator=(const WriterThread&) = delete;

    // GUI thread. False while a step waits to start: at most one is queued behind a running one,
    // whose report may already be on its way.
    bool Run(std::function<void()> step);

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable wake_;
    std::function<void()> step_;
    bool stopping_ = false;
    std::thread thread_;
};
