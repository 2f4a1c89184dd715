#include "preview/FilterThreadManager.h"

#include "preview/FilterData.h"
#include "preview/FullImageBufferSet.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewBufferPS.h"

#include <algorithm>

FilterThreadManager::FilterThreadManager(int id, wxEvtHandler* handler, PreviewBuffer* priorityBuffer)
    : id_(id), handler_(handler), priorityBuffer_(priorityBuffer)
{
}

FilterThreadManager::FilterThreadManager(int id, wxEvtHandler* handler, FullImageBufferSet* set)
    : id_(id), handler_(handler)
{
    SetBufferSet(set);
}

FilterThreadManager::~FilterThreadManager()
{
    worker_.Stop();
    for (PreviewBuffer* buffer : queue_)
        buffer->SetQueued(false);
    // A completion that never reaches us must not leave what waited for it behind.
    delete deferredBuffer_;
    if (deferredBuffer_ != nullptr)
    {
        delete deferredSource_;
        delete deferredData_;
    }
}

void FilterThreadManager::SetBufferSet(FullImageBufferSet* set)
{
    bufferSet_ = set;
    priorityBuffer_ = set != nullptr ? set->GetFilteredBuffer() : nullptr;
}

int FilterThreadManager::Enqueue(PreviewBuffer* buffer)
{
    if (buffer == nullptr)
        return 0;
    int wait = 0;
    if (buffer != current_)
    {
        // Priority computations that keep coming delay everything queued.
        const int priorityCost = priorityBuffer_ != nullptr ? priorityBuffer_->GetCost() : 0;
        if (priorityRuns_ >= 4)
            wait += 3 * priorityCost + 3;
        if (priorityRuns_ > 6)
            wait += 3 * priorityCost + 3;
        wait += buffer->IsQueued() ? buffer->GetQueuePosition() : pendingCost_;
    }
    if (!buffer->IsQueued())
    {
        buffer->SetQueued(true);
        queue_.push_back(buffer);
        buffer->SetQueuePosition(pendingCost_);
        buffer->SetQueuedCost(buffer->GetCost());
        pendingCost_ += buffer->GetCost();
    }
    return wait + buffer->GetCost();
}

void FilterThreadManager::Dequeue(PreviewBuffer* buffer)
{
    const bool wasQueued = buffer->IsQueued();
    buffer->SetQueued(false);
    buffer->SetQueuePosition(0);
    pendingCost_ = std::max(pendingCost_ - buffer->GetQueuedCost(), 0);
    if (wasQueued)
        queue_.remove(buffer);
}

void FilterThreadManager::Schedule()
{
    if (paused_ || current_ != nullptr)
        return;
    if (priorityBuffer_ != nullptr && !priorityBuffer_->IsUpToDate())
    {
        ++priorityRuns_;
        // Preparing and filtering the whole image take longer than a frame, so they run on the
        // worker, not the GUI thread, and still before anything queued. BM_DragControlPoint
        // (preview_drag_bench) reports the longest GUI-thread event of a drag.
        PreviewBuffer* priority = priorityBuffer_;
        StartJob(
            priority,
            bufferSet_ != nullptr ? bufferSet_->Preparation() : [priority] { priority->PrepareSource(); });
        return;
    }
    if (queue_.empty())
        return;
    // Every fill runs on the worker too: averaging a 24-megapixel image down for the navigator
    // takes about 144 ms on the switch to 100 % (app_window_bench, BM_SwitchTo100), while its
    // tiles can show the coarse whole-image source meanwhile.
    PreviewBuffer* buffer = queue_.front();
    if (auto* filtered = dynamic_cast<PreviewBufferFiltered*>(buffer);
        filtered != nullptr && filtered->GetSourceBuffer() != nullptr &&
        !filtered->GetSourceBuffer()->IsUpToDate())
    {
        // The source is filled first; the filtered block stays at the head.
        PreviewBuffer* source = filtered->GetSourceBuffer();
        if (source->IsQueued())
            Dequeue(source);
        StartJob(source);
    }
    else
    {
        Dequeue(buffer);
        StartJob(buffer);
    }
    priorityRuns_ = 0;
}

void FilterThreadManager::BeginJob(PreviewBuffer* buffer)
{
    current_ = buffer;
    auto* filtered = dynamic_cast<PreviewBufferFiltered*>(buffer);
    currentSource_ = filtered != nullptr ? filtered->GetSourceBuffer() : nullptr;
    currentSerial_ = ++lastSerial_;
    buffer->BeginCompute();
    buffer->SetInProgress(true);
}

void FilterThreadManager::StartJob(PreviewBuffer* buffer, std::function<void()> prepare)
{
    BeginJob(buffer);
    worker_.Post(id_, buffer, handler_, currentSerial_, std::move(prepare));
}

void FilterThreadManager::OnJobDone(PreviewBuffer* buffer, bool keepRunning, long serial)
{
    // A repeated or stray completion: its block may be gone, and the current job still runs.
    if (buffer != nullptr && (buffer != current_ || serial != currentSerial_))
        return;
    if (!keepRunning)
        paused_ = true;
    if (buffer != nullptr)
    {
        buffer->SetInProgress(false);
        if (deferredBuffer_ != nullptr)
        {
            delete deferredBuffer_;
            delete deferredSource_;
            delete deferredData_;
            deferredBuffer_ = deferredSource_ = nullptr;
            deferredData_ = nullptr;
        }
        else if (buffer->IsValid())
            // The job finished the block's pixels and display cache where it ran: bringing the
            // whole-image result up here would take about 22 ms of the GUI thread
            // (BM_DragControlPoint, preview_drag_bench).
            buffer->NotifyLinks(BufferChange::PixelsChanged);
        current_ = currentSource_ = nullptr;
    }
    Schedule();
}

bool FilterThreadManager::ForgetBuffer(PreviewBuffer* buffer)
{
    if (buffer == nullptr)
        return true;
    Dequeue(buffer);
    if (buffer == currentSource_)
    {
        deferredSource_ = buffer;
        return false;
    }
    if (buffer == current_)
    {
        deferredBuffer_ = buffer;
        return false;
    }
    return true;
}

void FilterThreadManager::SetDeferredData(FilterData* data)
{
    deferredData_ = data;
}

void FilterThreadManager::SetRunning(bool run)
{
    if (!run)
        paused_ = true;
    else if (paused_)
    {
        paused_ = false;
        Schedule();
    }
}
