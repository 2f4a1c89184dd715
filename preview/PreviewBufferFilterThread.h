#pragma once

#include "qor/thread/ConditionVariable.h"
#include "qor/thread/Mutex.h"
#include "qor/thread/Thread.h"

#include <functional>
#include <memory>

class PreviewBuffer;
class wxEvtHandler;

// The background worker: computes and finishes each posted block once and posts its completion.
class PreviewBufferFilterThread
{
public:
    PreviewBufferFilterThread();
    // Stops and joins the thread if Stop was not called.
    ~PreviewBufferFilterThread();
    PreviewBufferFilterThread(const PreviewBufferFilterThread&) = delete;
    PreviewBufferFilterThread& operator=(const PreviewBufferFilterThread&) = delete;

    // prepare, when given, runs on the worker just before the block is computed.
    void Post(int id, PreviewBuffer* buffer, wxEvtHandler* handler, long serial,
              std::function<void()> prepare = {});
    // Returns once a computation in progress has ended and the thread is gone.
    void Stop();

private:
    void Run();

    qor::thread::Mutex mutex_;
    qor::thread::ConditionVariable condition_;
    // Guarded by mutex_.
    bool notified_ = false;
    bool quit_ = false;
    int jobId_ = -1;
    PreviewBuffer* jobBuffer_ = nullptr;
    wxEvtHandler* jobHandler_ = nullptr;
    long jobSerial_ = 0;
    std::function<void()> jobPrepare_;
    std::unique_ptr<qor::thread::Thread> thread_;
};
