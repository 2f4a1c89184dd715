#pragma once

#include <cstdint>

#include <wx/string.h>

#include "host/ImageParameters.h"
#include "params/DynamicParameters.h"

// Which image of the run is current, which one the user asked for, and whether a load runs. The
// window feeds in what happened and carries out what comes back; at most one load runs, and
// requests that arrive meanwhile only move the requested image, whose load follows.
class ImageRun
{
public:
    enum class Load
    {
        Later,       // a load runs or the finish does not allow one: it follows the next end
        PauseWorker, // the worker is busy: pause it; the load starts from its notification
        Start,       // the current image changed to the requested one: load it
    };
    enum class Loaded
    {
        LoadAgain,   // another image was asked for meanwhile
        ShowImage,   // display the image and apply its settings
        NothingLeft, // the run has no image
    };
    enum class Step
    {
        Ignored,
        StoreAndLoad,   // keep the current image's settings, empty the history, then load
        NavigationOnly, // during the finish: the load follows when the finish allows it
    };
    struct CountChange
    {
        std::int32_t oldCount = 0;
        bool clearDisplay = false; // no image left
        bool storeCurrent = false; // images were added: keep the current settings, empty the history
        bool load = false;         // load the requested image
    };

    explicit ImageRun(std::int32_t imageCount) : imageCount_(imageCount) {}

    Load BeginLoad(bool finishAllowsLoad, bool workerBusy);
    Loaded EndLoad();
    // Previous (-1) or Next (+1).
    Step StepBy(int direction, bool finishing);
    // The image was shown with its settings: steps are taken again.
    void ImageShown() { stepping_ = false; }
    void StepDone() { stepRequested_ = false; }
    // A notification of the worker, while editing: whether a load waits to start.
    bool TakeWaitingLoad();
    CountChange SetImageCount(std::int32_t count);

    std::int32_t GetImageCount() const { return imageCount_; }
    std::int32_t GetCurrentIndex() const { return currentIndex_; }
    std::int32_t GetRequestedIndex() const { return requestedIndex_; }
    bool IsLoadInProgress() const { return loadInProgress_; }
    bool IsStepRequested() const { return stepRequested_; }

private:
    std::int32_t imageCount_;
    std::int32_t currentIndex_ = 0;
    std::int32_t requestedIndex_ = 0;
    bool loadInProgress_ = false;
    bool reloadRequested_ = false;
    bool stepRequested_ = false;
    bool stepping_ = false;
};

// "%current" of "%total" for the button row; Previous and Next enabled where they lead somewhere.
struct ImageNavigation
{
    bool previous = false;
    bool next = false;
    wxString text;
};
// index is the image shown or asked for, -1 for none.
ImageNavigation NavigationFor(std::int32_t index, std::int32_t count);

// The store's whole state kept in an image's entry.
void StoreImageSettings(const DynamicParameters& store, ImageParameters& image);
// Settings for images new in the run: with none before, every entry gets the store's; otherwise the
// new entries get the last old image's settings without its inking.
void SpreadImageSettings(const DynamicParameters& store, const ImageParametersList& images,
                         std::int32_t oldCount);
