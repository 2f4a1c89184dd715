#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/ImageParameters.h"
#include "mainwindow/FinishSequence.h"
#include "mainwindow/ImageNotices.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/LoadFailureReport.h"
#include "mainwindow/OpenImageParts.h"
#include "mainwindow/Publisher.h"
#include "mainwindow/ZizadedeLoadImageThread.h"

class DialogButtonPanel;
class ImageDisplay;
class ParameterHistory;
class Preview;
class wxActivateEvent;
class wxCommandEvent;
class wxTimer;
class wxTimerEvent;
class wxWindow;

// What the stepping works through besides the open images: the window's, which outlive it. A
// window without a filter has no preview.
struct ImageSteppingParts : OpenImageParts
{
    Preview* preview = nullptr;
    DialogButtonPanel* buttons = nullptr;
    ParameterHistory* history = nullptr;
    // The controls that edit the current image's values.
    wxWindow* controls = nullptr;
};

// A load ended while the window closes: the finish takes its next step.
struct LoadEndedWhileClosing
{
    FinishSequence::Next next = FinishSequence::Next::Nothing;
};

// The main window's image stepping: the run of images with the current and the requested one, the
// loading thread that brings an image in, the timers of the first display and of the load's
// progress, and the files and images that could not be loaded. The thread's end and the timers
// come to the window as its events, which the window hands to the handlers here.
class ImageStepping
{
public:
    // display: null without a filter; finish: decides whether images may load or show.
    ImageStepping(ImageSteppingParts parts, std::int32_t imageCount, ImageDisplay* display,
                  const FinishSequence& finish);
    // A load still running fills the image buffer and posts to the window: it is joined first.
    ~ImageStepping();
    ImageStepping(const ImageStepping&) = delete;
    ImageStepping& operator=(const ImageStepping&) = delete;

    // Joins a running load and stops the timers, as the window goes.
    void Shutdown();

    ImageRun& Run() { return run_; }
    const ImageRun& Run() const { return run_; }
    // The image whose values the store holds, -1 for none (during a load, say).
    std::int32_t SettingsHeldFor() const { return settingsHeldFor_; }

    Publisher<ImageSettingsApplied>& SettingsApplied() { return settingsApplied_; }
    Publisher<ImageSettingsReleased>& SettingsReleased() { return settingsReleased_; }
    Publisher<LoadEndedWhileClosing>& LoadEndedClosing() { return loadEndedClosing_; }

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
    // Every image opens with its points' effects on, no mask shown, nothing selected and the
    // details display on the global values.
    void ApplyImageSettings(std::int32_t imageIndex);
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

    // The image's values leave the store.
    void ReleaseSettings();
    // The controls take edits only while the store holds the values of the image on show: before
    // that, an edit would go to no image, or be replaced by the image's own values once it shows.
    void EnableEditing(bool enable);
    void EndLoadWhileClosing();

    ImageSteppingParts parts_;
    ImageDisplay* display_;
    const FinishSequence* finish_;
    ImageRun run_;
    std::int32_t settingsHeldFor_;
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
    Publisher<ImageSettingsApplied> settingsApplied_;
    Publisher<ImageSettingsReleased> settingsReleased_;
    Publisher<LoadEndedWhileClosing> loadEndedClosing_;
};
