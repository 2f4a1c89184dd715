#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "host/ImageParameters.h"
#include "mainwindow/FinishSequence.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/ImageWindowParts.h"
#include "mainwindow/LoadFailureReport.h"
#include "mainwindow/ZizadedeLoadImageThread.h"

class ImageDisplay;
class wxActivateEvent;
class wxCommandEvent;
class wxTimer;
class wxTimerEvent;

// The main window's image stepping: the run of images with the current and the requested one, the
// loading thread that brings an image in, the timers of the first display and of the load's
// progress, and the files and images that could not be loaded. The thread's end and the timers
// come to the window as its events, which the window hands to the handlers here.
class ImageStepping
{
public:
    explicit ImageStepping(std::int32_t imageCount);
    // A load still running fills the image buffer and posts to the window: it is joined first.
    ~ImageStepping();
    ImageStepping(const ImageStepping&) = delete;
    ImageStepping& operator=(const ImageStepping&) = delete;

    // The run counts its images from the start; the window's parts come once it is built, with its
    // display (null without a filter), the finish that decides whether images may load or show, and
    // how the window carries out the finish's next step when a load ends while it closes.
    void Attach(ImageWindowParts parts, ImageDisplay* display, const FinishSequence& finish,
                std::function<void(FinishSequence::Next)> followFinish);
    // Joins a running load and stops the timers, as the window goes.
    void Shutdown();

    ImageRun& Run() { return run_; }
    const ImageRun& Run() const { return run_; }

    // The window's events.
    void OnActivate(wxActivateEvent& event);
    void OnFirstDisplayTimer(wxTimerEvent& event);
    void OnLoadProgressTimer(wxTimerEvent& event);
    void OnPreviousImage(wxCommandEvent& event);
    void OnNextImage(wxCommandEvent& event);
    void OnImageLoaded(wxCommandEvent& event);
    // A report that arrives during a load is kept and shown once the load has ended.
    void OnImageLoadResult(wxCommandEvent& event);
    void OnCloseMenu(wxCommandEvent& event);

    // The open-image list's reports: the run's new size, and each file it could not admit (post
    // marks the last of one report).
    void SetImageCount(std::int32_t count);
    void AddImageName(const wxString& path, std::int32_t code, bool post);

    // A window without a filter shows no image: the run only keeps its count.
    void LoadCurrentImage();
    // On the loading thread; its end comes as the window's ImageLoaded.
    void StartLoadThread();
    // Only the values the store really holds for that image are kept: during a load, or for an
    // image that never loaded, the store holds what the image before left, without its points.
    void StoreImageSettings(std::int32_t index);
    // After a worker notification, while editing: a load that had to wait for the worker starts
    // now; a display that had to wait is finished.
    void ContinueImageWork();
    // Kept out of the writer: its load failed.
    bool IsUnloadable(const ImageParameters& image) const;
    void DropTimers();
    // The previews show nothing and give their blocks and tiles back; the next load shows the
    // image again.
    void ClearImageDisplay();

private:
    enum class Timer
    {
        FirstDisplay,
        LoadProgress,
    };

    // Sets up the display of the current image once it is in and the worker is idle.
    void ApplyZoomDefault();
    bool DeliverCurrentImage();
    bool CurrentLoadFailed() const;
    void EndFailedLoad();
    bool IsCurrentUnloadable() const;
    // Null without a current image.
    std::shared_ptr<ImageParameters> CurrentImageEntry() const;
    void StepImage(int direction);
    void ShowImageNavigation(std::int32_t index);
    void ShowLoadProgress();

    // Started anew, or again, once.
    void StartTimer(Timer timer, int milliseconds);
    bool HasTimer(Timer timer) const;
    // A timer may be dropped from its own handler, which still uses it after the handler returns:
    // it goes at the next idle time.
    void DropTimer(Timer timer);
    std::unique_ptr<wxTimer>& TimerOf(Timer timer);

    ImageWindowParts parts_;
    ImageDisplay* display_ = nullptr;
    const FinishSequence* finish_ = nullptr;
    std::function<void(FinishSequence::Next)> followFinish_;
    ImageRun run_;
    LoadFailureReport failures_;
    std::vector<std::weak_ptr<const ImageParameters>> unloadable_;
    std::unique_ptr<ZizadedeLoadImageThread> loadThread_;
    std::unique_ptr<wxTimer> firstDisplayTimer_;
    std::unique_ptr<wxTimer> loadProgressTimer_;
    bool firstActivation_ = true;
    // The loading indicator is on show for a load under way.
    bool loadingShown_ = false;
    // A display that waits for the preview's worker to go idle.
    bool displayDeferred_ = false;
};
