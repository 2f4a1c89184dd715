/*
 * Runs one worker thread that computes posted preview blocks and reports each completion to the
 * handler given with the job. Post overwrites a single job slot under mutex_ and sets notified_. A
 * post that arrives before the worker takes the previous job replaces it, so only the latest job
 * runs. Run copies the slot under the lock and computes outside it, so Post never waits for a
 * computation. Stop sets quit_ and joins, and a job still pending then is dropped.
 */
#include "preview/PreviewBufferFilterThread.h"

#include "preview/JobCompletion.h"
#include "preview/PreviewBuffer.h"

#include <boost/bind/bind.hpp>

using Lock = qor::thread::ScopedLock<qor::thread::Mutex>;

// thread_ is declared last, so the mutex, condition and job slot exist before Run starts.
PreviewBufferFilterThread::PreviewBufferFilterThread()
    : thread_(std::make_unique<qor::thread::Thread>(boost::bind(&PreviewBufferFilterThread::Run, this)))
{
}

PreviewBufferFilterThread::~PreviewBufferFilterThread()
{
    Stop();
}

void PreviewBufferFilterThread::Post(int id, PreviewBuffer* buffer, wxEvtHandler* handler, long serial,
                                     std::function<void()> prepare)
{
    Lock lock(mutex_);
    jobId_ = id;
    jobBuffer_ = buffer;
    jobHandler_ = handler;
    jobSerial_ = serial;
    jobPrepare_ = std::move(prepare);
    notified_ = true;
    condition_.notify_one();
}

void PreviewBufferFilterThread::Stop()
{
    // thread_ is reset after the join, so the destructor's second Stop returns at once.
    if (!thread_)
        return;
    {
        Lock lock(mutex_);
        quit_ = true;
        condition_.notify_one();
    }
    thread_->join();
    thread_.reset();
}

void PreviewBufferFilterThread::Run()
{
    for (;;)
    {
        int id;
        PreviewBuffer* buffer;
        wxEvtHandler* handler;
        long serial;
        std::function<void()> prepare;
        {
            // A wake-up without a post, or a post seen before the wait, never computes a job twice.
            Lock lock(mutex_);
            while (!notified_ && !quit_)
                condition_.wait(lock);
            if (quit_)
                return;
            notified_ = false;
            id = jobId_;
            buffer = jobBuffer_;
            handler = jobHandler_;
            serial = jobSerial_;
            // swap empties jobPrepare_, so a later post without a prepare step never reruns this
            // one.
            prepare.swap(jobPrepare_);
        }
        if (prepare)
            prepare();
        if (buffer->Compute())
            buffer->FinishCompute();
        PostJobCompletion(handler, id, buffer, serial);
    }
}
