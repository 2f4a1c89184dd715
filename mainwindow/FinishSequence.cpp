#include "mainwindow/FinishSequence.h"

bool FinishSequence::AcceptOk(bool loadInProgress, bool layer, bool disableBrush)
{
    if (endCode != Open || loadInProgress)
        return false;
    endCode = layer && !disableBrush ? WrittenAsLayer : Written;
    state = WaitingForIdleWorker;
    return true;
}

FinishSequence::Next FinishSequence::Cancel(bool workerBusy, bool loadInProgress)
{
    if (endCode != Open)
        return Next::Nothing;
    endCode = Cancelled;
    return MayClose(workerBusy, loadInProgress) ? Next::Close : Next::WaitForEvent;
}

FinishSequence::Next FinishSequence::OnNotification(bool own, int integer, bool workerBusy,
                                                    bool loadInProgress)
{
    if (!IsClosing())
        return Next::Nothing;
    switch (state)
    {
    case WaitingForIdleWorker:
        if (workerBusy)
            return Next::Nothing;
        state = ReadyToWrite;
        return Next::PostWriteStart;
    case ReadyToWrite:
        return own && integer == ReadyToWrite ? Next::Write : Next::Nothing;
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
    if (state > ReadyToWrite)
        return false;
    state = Writing;
    return true;
}

void FinishSequence::SetUpdateNoticeShown(bool shown)
{
    if (shown && endCode == Open)
        endCode = ShowingUpdateNotice;
    else if (!shown && endCode == ShowingUpdateNotice)
        endCode = Open;
}
