#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/utils.h>

#include "mainwindow/FinishSequence.h"
#include "mainwindow/OpenImageParts.h"
#include "mainwindow/Publisher.h"

class FilterRegistry;
class ImageDisplay;
class ImageStepping;
class Preview;
class RIRFilterObject;
class ZizadedeProgressBar;
class wxCloseEvent;
class wxCommandEvent;
class wxWindowModalDialogEvent;

// What the finish works through besides the open images: the window's, which outlive it. A
// window without a filter has no filter and no preview.
struct WindowFinishParts : OpenImageParts
{
    FilterRegistry* registry = nullptr;
    RIRFilterObject* filter = nullptr;
    Preview* preview = nullptr;
};

// OK or Cancel begins to close the window: what it shows is to be kept for the next start.
struct FinishStarted
{
};

// The main window's finish: OK writes every image over its file and closes the window, Cancel
// closes it without writing; neither cuts into a job of the worker or an image load. The writer
// runs on its own thread behind a dialog that keeps the other windows disabled; its end comes to
// the window as a wxEVT_WINDOW_MODAL_DIALOG_CLOSED event, and the finish carries on from there.
class WindowFinish
{
public:
    // sequence: the finish's state, which the stepping reads too; stepping: whose images are
    // written; display: null without a filter.
    WindowFinish(WindowFinishParts parts, FinishSequence& sequence, ImageStepping& stepping,
                 ImageDisplay* display);
    // A write under way ends with its running step; the image buffer it held is given back.
    ~WindowFinish();
    WindowFinish(const WindowFinish&) = delete;
    WindowFinish& operator=(const WindowFinish&) = delete;

    FinishSequence& Sequence() { return sequence_; }
    const FinishSequence& Sequence() const { return sequence_; }
    Publisher<FinishStarted>& Started() { return started_; }

    // The window's events.
    void OnOKButton(wxCommandEvent& event);
    void OnCancelButton(wxCommandEvent& event);
    // A close asked from outside (the window manager, say) is a Cancel.
    void OnCloseWindow(wxCloseEvent& event);
    void OnWriterEnded(wxWindowModalDialogEvent& event);

    void OnOK();
    // Nothing is written. A running job of the worker or an image load ends first; its
    // notification closes the window.
    void Cancel();
    // Carries out what the finish sequence asks for next.
    void FollowFinish(FinishSequence::Next next);
    // Ends a write under way, as the window goes.
    void DropWriter();

private:
    // What the end of a write needs of its start.
    struct Write
    {
        std::int32_t current = 0;            // the image on show when the write began
        std::vector<std::int32_t> notLoaded; // passed over for want of a load
        bool any = false;                    // whether anything went to the writer
    };

    // The window's own notification, with no buffer: step is the finish state it asks for.
    void PostFinishStep(FinishSequence::State step);
    void Apply();
    void StartWriter(std::vector<bool> passOver);
    void EndWriting(const std::vector<std::int32_t>& unwritten);
    void ReturnToEditing(std::int32_t current);
    // On the loading thread; the window closes once it has ended.
    void ReadCurrentImageAgain();
    bool IsWorkerBusy() const;

    WindowFinishParts parts_;
    FinishSequence& sequence_;
    ImageStepping* stepping_;
    ImageDisplay* display_;
    Publisher<FinishStarted> started_;
    Subscription loadEnded_;
    Write write_;
    std::unique_ptr<ZizadedeProgressBar> writer_;
    std::optional<wxWindowDisabler> disabler_;
};
