#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/utils.h>

#include "host/HostCallbacks.h"
#include "host/ImageParameters.h"
#include "mainwindow/FinishSequence.h"

class DynamicParametersHostRIR;
class FilterRegistry;
class ZizadedeProgressBar;
class wxEvent;
class wxWindow;
struct FilterRecord;

// The main window's finish: the sequence of OK and Cancel, and the writer it runs on the way. The
// writer's dialog keeps the other windows disabled while its thread writes; its end comes to the
// window as a wxEVT_WINDOW_MODAL_DIALOG_CLOSED event, and TakeWriterEnd hands over what it left.
class WindowFinish
{
public:
    // What the end of a write needs of its start.
    struct Write
    {
        std::int32_t current = 0; // the image on show when the write began
        wxArrayString notLoaded;  // passed over for want of a load
        bool any = false;         // whether anything went to the writer
    };
    // The writer's dialog and its thread for the images not passed over.
    struct WriterArguments
    {
        wxWindow* parent = nullptr;
        const HostCallbacks* callbacks = nullptr;
        std::int32_t imageCount = 0;
        FilterRecord* record = nullptr;
        FilterRegistry* registry = nullptr;
        DynamicParametersHostRIR* store = nullptr;
        const ImageParametersList* images = nullptr;
        std::vector<bool> passOver;
    };

    WindowFinish();
    // A write under way ends with its running step; the image buffer it held is given back.
    ~WindowFinish();
    WindowFinish(const WindowFinish&) = delete;
    WindowFinish& operator=(const WindowFinish&) = delete;

    FinishSequence& Sequence() { return sequence_; }
    const FinishSequence& Sequence() const { return sequence_; }
    Write& Started() { return write_; }

    void StartWriter(WriterArguments arguments);
    // The images the writer gave up on, once its dialog has sent the event; none for another
    // dialog's event. The dialog goes and the image buffer is given back.
    std::optional<std::vector<std::int32_t>> TakeWriterEnd(const wxEvent& event);
    // Ends a write under way, as the window goes.
    void DropWriter();

private:
    FinishSequence sequence_;
    Write write_;
    const HostCallbacks* callbacks_ = nullptr;
    std::unique_ptr<ZizadedeProgressBar> writer_;
    std::optional<wxWindowDisabler> disabler_;
};
