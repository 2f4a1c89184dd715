#pragma once

#include <cstdint>
#include <optional>

#include "host/SharedCommandIds.h"

// The end of an editing session: OK writes every image and closes, Cancel closes without writing.
// Neither cuts into a job of the preview's worker or a running image load: each waits for the
// notification that ends it. The window feeds in what happened and carries out what comes back.
class FinishSequence
{
public:
    enum State : std::int32_t
    {
        Editing = 0,
        WaitingForIdleWorker = 1, // OK accepted
        ReadyToWrite = 2,         // the writer starts on the window's own notification
        Writing = 3,
        ReadingBack = 4, // the writer has ended; a requested step or a re-read of the image runs
        Finished = 5,    // the next notification closes the window
    };
    enum EndCode : std::int32_t
    {
        Open = 0,
        Written = SharedCommandId::Ok,
        WrittenAsLayer = 5103, // treated like Written everywhere else
        Cancelled = SharedCommandId::Cancel,
        ShowingUpdateNotice = SharedCommandId::UpdateAvailable,
    };
    enum class Next
    {
        Nothing,
        Close,          // close the window with force
        PostWriteStart, // post the window's own notification with the integer 2
        Write,          // run the writer
        WaitForEvent,   // a job or a load is running; its end closes the window
    };

    // False when OK is ignored: a finish or the update notice is under way, or an image loads.
    bool AcceptOk(bool loadInProgress, bool layer, bool disableBrush);
    Next Cancel(bool workerBusy, bool loadInProgress);
    // The state step after each notification: a step the finish posted itself, or (nothing) the
    // worker's.
    Next OnNotification(std::optional<State> postedStep, bool workerBusy, bool loadInProgress);
    // The end of an image load, when the window may now close.
    Next OnLoadEnded(bool workerBusy) const;

    // False when the writer already ran.
    bool BeginWriting();
    void EndWriting() { state_ = ReadingBack; }
    void Finish() { state_ = Finished; }
    // After a writer that could not write every image: the window stays open, OK and Cancel
    // count again.
    void ReturnToEditing()
    {
        state_ = Editing;
        endCode_ = Open;
    }

    void SetUpdateNoticeShown(bool shown);

    State GetState() const { return state_; }
    std::int32_t GetEndCode() const { return endCode_; }
    bool IsClosing() const { return endCode_ != Open && endCode_ != ShowingUpdateNotice; }
    // Image loads start only while editing or after the writer.
    bool AllowsLoad() const { return state_ == Editing || state_ == ReadingBack; }
    // The current image is not set up anew while OK waits or writes.
    bool AllowsDisplay() const { return state_ == Editing || state_ >= ReadingBack; }

private:
    bool MayClose(bool workerBusy, bool loadInProgress) const
    {
        return IsClosing() && (state_ == Editing || state_ == Finished) && !workerBusy && !loadInProgress;
    }

    State state_ = Editing;
    std::int32_t endCode_ = Open;
};
