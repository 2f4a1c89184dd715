#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/HostCallbacks.h"
#include "host/ImageParameters.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/LoadFailureReport.h"
#include "mainwindow/ZizadedeLoadImageThread.h"

class wxTimer;
class wxWindow;

// The main window's image stepping: the run of images with the current and the requested one, the
// loading thread that brings an image in, the timers of the first display and of the load's
// progress, and the images that could not be loaded. The window decides what is shown; this keeps
// the state and runs the thread and the timers, whose ends come to the window as its events.
class ImageStepping
{
public:
    enum class Timer
    {
        FirstDisplay,
        LoadProgress,
    };

    ImageStepping(wxWindow& window, std::int32_t imageCount);
    // A load still running fills the image buffer and posts to the window: it is joined first.
    ~ImageStepping();
    ImageStepping(const ImageStepping&) = delete;
    ImageStepping& operator=(const ImageStepping&) = delete;

    // Joins a running load and stops the timers, as the window goes.
    void Shutdown();

    ImageRun& Run() { return run_; }
    const ImageRun& Run() const { return run_; }
    LoadFailureReport& Failures() { return failures_; }

    // The current image's load on the loading thread; its end comes as the window's ImageLoaded.
    void StartLoad(const HostCallbacks* callbacks);
    // On the load's end: its thread has posted and ends at once.
    void JoinLoad() { loadThread_.reset(); }

    // Started anew, or again, once.
    void StartTimer(Timer timer, int milliseconds);
    bool HasTimer(Timer timer) const;
    // A timer may be dropped from its own handler, which still uses it after the handler returns:
    // it goes at the next idle time.
    void DropTimer(Timer timer);
    void DropTimers();

    // Kept out of the writer: its load failed.
    void MarkUnloadable(const std::shared_ptr<ImageParameters>& image);
    bool IsUnloadable(const ImageParameters& image) const;

    // The loading indicator is on show for a load under way.
    bool IsLoadingShown() const { return loadingShown_; }
    void SetLoadingShown(bool shown) { loadingShown_ = shown; }
    // A display that waits for the preview's worker to go idle.
    bool IsDisplayDeferred() const { return displayDeferred_; }
    void SetDisplayDeferred(bool deferred) { displayDeferred_ = deferred; }

private:
    std::unique_ptr<wxTimer>& TimerOf(Timer timer);

    wxWindow& window_;
    ImageRun run_;
    LoadFailureReport failures_;
    std::vector<std::weak_ptr<const ImageParameters>> unloadable_;
    std::unique_ptr<ZizadedeLoadImageThread> loadThread_;
    std::unique_ptr<wxTimer> firstDisplayTimer_;
    std::unique_ptr<wxTimer> loadProgressTimer_;
    bool loadingShown_ = false;
    bool displayDeferred_ = false;
};
