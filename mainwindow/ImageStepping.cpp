#include "mainwindow/ImageStepping.h"

#include <algorithm>

#include <wx/app.h>
#include <wx/timer.h>
#include <wx/window.h>

#include "mainwindow/RIRHostDialogIds.h"

ImageStepping::ImageStepping(wxWindow& window, std::int32_t imageCount) : window_(window), run_(imageCount) {}

ImageStepping::~ImageStepping()
{
    Shutdown();
}

void ImageStepping::Shutdown()
{
    loadThread_.reset();
    firstDisplayTimer_.reset();
    loadProgressTimer_.reset();
}

void ImageStepping::StartLoad(const HostCallbacks* callbacks)
{
    // The previous load's thread posted its end already; it is only joined here.
    loadThread_.reset();
    loadThread_ = std::make_unique<ZizadedeLoadImageThread>(callbacks, RIRHostDialogId::ImageLoaded,
                                                            window_.GetEventHandler());
}

std::unique_ptr<wxTimer>& ImageStepping::TimerOf(Timer timer)
{
    return timer == Timer::FirstDisplay ? firstDisplayTimer_ : loadProgressTimer_;
}

void ImageStepping::StartTimer(Timer timer, int milliseconds)
{
    std::unique_ptr<wxTimer>& slot = TimerOf(timer);
    if (!slot)
        slot = std::make_unique<wxTimer>(&window_, timer == Timer::FirstDisplay
                                                       ? RIRHostDialogId::FirstDisplayTimer
                                                       : RIRHostDialogId::LoadProgressTimer);
    slot->StartOnce(milliseconds);
}

bool ImageStepping::HasTimer(Timer timer) const
{
    return timer == Timer::FirstDisplay ? firstDisplayTimer_ != nullptr : loadProgressTimer_ != nullptr;
}

void ImageStepping::DropTimer(Timer timer)
{
    std::unique_ptr<wxTimer>& slot = TimerOf(timer);
    if (!slot)
        return;
    slot->Stop();
    wxTheApp->ScheduleForDestruction(slot.release());
}

void ImageStepping::DropTimers()
{
    DropTimer(Timer::FirstDisplay);
    DropTimer(Timer::LoadProgress);
}

void ImageStepping::MarkUnloadable(const std::shared_ptr<ImageParameters>& image)
{
    if (image)
        unloadable_.push_back(image);
}

bool ImageStepping::IsUnloadable(const ImageParameters& image) const
{
    return std::any_of(unloadable_.begin(), unloadable_.end(),
                       [&image](const std::weak_ptr<const ImageParameters>& failed)
                       { return failed.lock().get() == &image; });
}
