/*
 * Moves the session's finish through its states. OK and Cancel set an end code, and notifications
 * advance the state. The window closes only from Editing or Finished, and only while neither the
 * worker nor a load runs. The window passes in the worker and load status on each call and acts on
 * the Next that comes back.
 */
#include "mainwindow/FinishSequence.h"

bool FinishSequence::AcceptOk(bool loadInProgress, bool layer, bool disableBrush)
{
    if (endCode_ != Open || loadInProgress)
        return false;
    // The layer code is set only when a layer is asked for and the brush is not disabled; both
    // codes count as closing.
    endCode_ = layer && !disableBrush ? WrittenAsLayer : Written;
    state_ = WaitingForIdleWorker;
    return true;
}

FinishSequence::Next FinishSequence::Cancel(bool workerBusy, bool loadInProgress)
{
    if (endCode_ != Open)
        return Next::Nothing;
    endCode_ = Cancelled;
    return MayClose(workerBusy, loadInProgress) ? Next::Close : Next::WaitForEvent;
}

FinishSequence::Next FinishSequence::OnNotification(std::optional<State> postedStep, bool workerBusy,
                                                    bool loadInProgress)
{
    if (!IsClosing())
        return Next::Nothing;
    switch (state_)
    {
    case WaitingForIdleWorker:
        if (workerBusy)
            return Next::Nothing;
        state_ = ReadyToWrite;
        return Next::PostWriteStart;
    case ReadyToWrite:
        // Only the step the finish posted itself starts the writer; worker notifications that
        // arrive in this state are ignored.
        return postedStep == ReadyToWrite ? Next::Write : Next::Nothing;
    case Editing:
    case Finished:
        return MayClose(workerBusy, loadInProgress) ? Next::Close : Next::Nothing;
    case Writing:
    case ReadingBack:
        break;
    }
    return Next::Nothing;
}

FinishSequence::Next FinishSequence::OnLoadEnded(bool workerBusy) const
{
    return MayClose(workerBusy, false) ? Next::Close : Next::Nothing;
}

bool FinishSequence::BeginWriting()
{
    if (state_ > ReadyToWrite)
        return false;
    state_ = Writing;
    return true;
}

void FinishSequence::SetUpdateNoticeShown(bool shown)
{
    if (shown && endCode_ == Open)
        endCode_ = ShowingUpdateNotice;
    else if (!shown && endCode_ == ShowingUpdateNotice)
        endCode_ = Open;
}
