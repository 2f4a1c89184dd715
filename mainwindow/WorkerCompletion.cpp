#include "mainwindow/WorkerCompletion.h"

#include "mainwindow/FinishedJob.h"
#include "mainwindow/ImageStepping.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/WindowFinish.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/JobCompletion.h"
#include "preview/Preview.h"
#include "preview/PreviewBufferFiltered.h"

WorkerCompletion::WorkerCompletion(ImageWindowParts parts, ImageStepping& stepping, WindowFinish& finish)
    : parts_(std::move(parts)), stepping_(stepping), finish_(finish)
{
}

void WorkerCompletion::OnFilterThreadNotify(wxCommandEvent& event)
{
    FinishSequence& sequence = finish_.Sequence();
    const bool closing = sequence.IsClosing();
    if (invalidateOnNextNotification_)
    {
        invalidateOnNextNotification_ = false;
        parts_.invalidatePreviews(true);
    }
    if (CompletedBuffer(event) != nullptr)
        CompleteWorkerJob(event, closing);
    // A window on its way out starts no more image work.
    if (sequence.GetState() == FinishSequence::Editing && !closing)
        stepping_.ContinueImageWork();
    if (!closing)
        return;
    finish_.FollowFinish(sequence.OnNotification(CompletedBuffer(event) == nullptr, event.GetInt(),
                                                 parts_.threadManager->IsBusy(),
                                                 stepping_.Run().IsLoadInProgress()));
}

void WorkerCompletion::CompleteWorkerJob(const wxCommandEvent& event, bool closing)
{
    FilterThreadManager& threadManager = *parts_.threadManager;
    FullImageBufferSet& fullImageSet = **parts_.fullImageSet;
    PreviewBuffer* buffer = CompletedBuffer(event);
    PreviewBuffer* second = fullImageSet.GetSecondFilteredBuffer();
    const bool resume = threadManager.IsRunning() && !closing;
    const FinishedJob job = ClassifyFinishedJob(buffer, fullImageSet.GetFilteredBuffer(), second);
    if (job == FinishedJob::EnqueueSecond)
        threadManager.Enqueue(second);
    const bool done = job == FinishedJob::Done;
    threadManager.OnJobDone(buffer, !(closing || done), CompletedJobSerial(event));
    if (done)
    {
        parts_.wholeImageFiltered(buffer);
        if (resume)
            threadManager.SetRunning(true);
    }
    if (!threadManager.IsBusy())
    {
        HideWorkingIndicator();
        GetPerformanceLog().LogTime(1, "Start Idle");
    }
}

void WorkerCompletion::HideWorkingIndicator()
{
    if (parts_.preview != nullptr)
        parts_.preview->Painter().ShowWorkingIndicator(false);
}
