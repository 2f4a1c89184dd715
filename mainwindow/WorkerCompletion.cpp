/*
 * Handles each notification the window gets from the filter worker or from its own finish posts. A
 * pending preview invalidation runs once, a notification that carries a buffer has its job
 * completed, and image work goes on while editing. Once the window is closing, the finish sequence
 * is told the posted step, whether the worker is busy and whether a load runs, and the window
 * follows its answer. Completing a job queues the second whole-image buffer when asked, reports
 * the job and publishes a finished whole image.
 */
#include "mainwindow/WorkerCompletion.h"

#include "mainwindow/FinishedJob.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ImageStepping.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/WindowFinish.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/JobCompletion.h"
#include "preview/Preview.h"
#include "preview/PreviewBufferFiltered.h"

WorkerCompletion::WorkerCompletion(Preview& preview, ImageDisplay& display, ImageStepping& stepping,
                                   WindowFinish& finish)
    : preview_(preview), display_(display), stepping_(stepping), finish_(finish)
{
}

void WorkerCompletion::OnFilterThreadNotify(wxCommandEvent& event)
{
    FinishSequence& sequence = finish_.Sequence();
    // Read once, before the job is completed, and the same value rules every branch below.
    const bool closing = sequence.IsClosing();
    // The flag starts true, so only the first notification after construction invalidates the
    // previews.
    if (invalidateOnNextNotification_)
    {
        invalidateOnNextNotification_ = false;
        display_.InvalidatePreviews(true);
    }
    if (CompletedBuffer(event) != nullptr)
        CompleteWorkerJob(event, closing);
    // A window on its way out starts no more image work.
    if (sequence.GetState() == FinishSequence::Editing && !closing)
        stepping_.ContinueImageWork();
    if (!closing)
        return;
    std::optional<FinishSequence::State> postedStep;
    // Only the window's own post carries a finish state in its int; a worker notification passes
    // none.
    if (event.GetId() == RIRHostDialogId::FinishStep)
        postedStep = FinishSequence::State(event.GetInt());
    finish_.FollowFinish(
        sequence.OnNotification(postedStep, display_.IsWorkerBusy(), stepping_.Run().IsLoadInProgress()));
}

void WorkerCompletion::CompleteWorkerJob(const wxCommandEvent& event, bool closing)
{
    FilterThreadManager& threadManager = *display_.Worker();
    FullImageBufferSet& fullImageSet = display_.ImageSet();
    PreviewBuffer* buffer = CompletedBuffer(event);
    PreviewBuffer* second = fullImageSet.GetSecondFilteredBuffer();
    // After a whole-image job the worker is set running again only if it ran before and the window
    // is not closing.
    const bool resume = threadManager.IsRunning() && !closing;
    const FinishedJob job = ClassifyFinishedJob(buffer, fullImageSet.GetFilteredBuffer(), second);
    if (job == FinishedJob::EnqueueSecond)
        threadManager.Enqueue(second);
    const bool done = job == FinishedJob::Done;
    threadManager.OnJobDone(buffer, !(closing || done), CompletedJobSerial(event));
    if (done)
    {
        wholeImageDone_.Publish({buffer});
        if (resume)
            threadManager.SetRunning(true);
    }
    if (!threadManager.IsBusy())
    {
        preview_.Painter().ShowWorkingIndicator(false);
        GetPerformanceLog().LogTime(1, "Start Idle");
    }
}
