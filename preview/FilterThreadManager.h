#pragma once

#include "preview/PreviewBufferFilterThread.h"

#include <list>

class FilterData;
class FullImageBufferSet;
class PreviewBuffer;
class wxEvtHandler;

// The scheduler of block computations, on the GUI thread. One block is computed at a time, on the
// worker: a filtered block's source before the block, the priority block (the whole-image result)
// ahead of everything queued. Every job ends with a completion event posted to the owner, who hands
// it back through OnJobDone; until then the block is current and nothing else starts.
class FilterThreadManager
{
public:
    FilterThreadManager(int id, wxEvtHandler* handler, PreviewBuffer* priorityBuffer);
    FilterThreadManager(int id, wxEvtHandler* handler, FullImageBufferSet* set);
    // Waits for a computation in progress; deletes what was left to it.
    virtual ~FilterThreadManager();
    FilterThreadManager(const FilterThreadManager&) = delete;
    FilterThreadManager& operator=(const FilterThreadManager&) = delete;

    // Queues a block and estimates its wait in cost units (an upper bound).
    int Enqueue(PreviewBuffer* buffer);
    void Schedule();
    // serial is the completion event's (CompletedJobSerial); a completion of anything but the
    // current job changes nothing.
    void OnJobDone(PreviewBuffer* buffer, bool keepRunning, long serial);
    // True when the caller may delete the block now; otherwise the manager deletes it once its
    // job has completed.
    bool ForgetBuffer(PreviewBuffer* buffer);
    void SetDeferredData(FilterData* data);
    void SetRunning(bool run);
    void Pause() { SetRunning(false); }
    bool IsRunning() const { return !paused_; }
    bool IsBusy() const { return current_ != nullptr; }
    void SetBufferSet(FullImageBufferSet* set);

private:
    void Dequeue(PreviewBuffer* buffer);
    void BeginJob(PreviewBuffer* buffer);
    void StartJob(PreviewBuffer* buffer, std::function<void()> prepare = {});

    std::list<PreviewBuffer*> queue_;
    PreviewBuffer* current_ = nullptr;
    PreviewBuffer* currentSource_ = nullptr;
    long currentSerial_ = 0;
    long lastSerial_ = 0;
    PreviewBuffer* deferredBuffer_ = nullptr;
    PreviewBuffer* deferredSource_ = nullptr;
    FilterData* deferredData_ = nullptr;
    int id_;
    wxEvtHandler* handler_;
    PreviewBuffer* priorityBuffer_ = nullptr;
    FullImageBufferSet* bufferSet_ = nullptr;
    int priorityRuns_ = 0;
    bool paused_ = false;
    int pendingCost_ = 0;
    PreviewBufferFilterThread worker_;
};
