/*
 * Keeps the run's load and step bookkeeping, and fills the navigation row and image settings
 * entries. BeginLoad and EndLoad bracket each load. A refused BeginLoad sets the reload flag,
 * which EndLoad turns into LoadAgain. StepBy and SetImageCount only move the requested index; the
 * current index follows at the next Start.
 */
#include "mainwindow/ImageRun.h"

#include "widgets/loc/Localize.h"

ImageRun::Load ImageRun::BeginLoad(bool finishAllowsLoad, bool workerBusy)
{
    if (loadInProgress_ || !finishAllowsLoad)
    {
        // Both refusals mark a reload, so the request lasts until the running load or the worker's
        // job ends.
        reloadRequested_ = true;
        return Load::Later;
    }
    if (workerBusy)
    {
        reloadRequested_ = true;
        return Load::PauseWorker;
    }
    currentIndex_ = requestedIndex_;
    loadInProgress_ = true;
    return Load::Start;
}

ImageRun::Loaded ImageRun::EndLoad()
{
    loadInProgress_ = false;
    if (reloadRequested_)
    {
        reloadRequested_ = false;
        return Loaded::LoadAgain;
    }
    return imageCount_ > 0 ? Loaded::ShowImage : Loaded::NothingLeft;
}

ImageRun::Step ImageRun::StepBy(int direction, bool finishing)
{
    // A step waits for the image before it to be shown, but not for its load: that stops.
    if (stepping_ && !loadInProgress_)
        return Step::Ignored;
    const std::int32_t target = requestedIndex_ + direction;
    if (target < 0 || target >= imageCount_)
        return finishing ? Step::NavigationOnly : Step::Ignored;
    requestedIndex_ = target;
    stepRequested_ = true;
    // During the finish the index moves and the step is marked, but stepping_ stays clear, so
    // further steps are still taken.
    if (finishing)
        return Step::NavigationOnly;
    stepping_ = true;
    return Step::StoreAndLoad;
}

bool ImageRun::TakeWaitingLoad()
{
    // Clears only the reload flag; a step request stays until StepDone.
    if (!stepRequested_ && !reloadRequested_)
        return false;
    reloadRequested_ = false;
    return true;
}

ImageRun::CountChange ImageRun::SetImageCount(std::int32_t count)
{
    CountChange change;
    change.oldCount = imageCount_;
    imageCount_ = count;
    if (count < 1)
    {
        change.clearDisplay = true;
        return change;
    }
    // Added images make the first new one the requested image: growing from 3 to 5 images requests
    // index 3.
    if (change.oldCount < count)
    {
        change.storeCurrent = true;
        requestedIndex_ = change.oldCount;
    }
    // Shrinking below the requested index moves it to the last image and marks a step: going from
    // 5 to 2 with index 4 requests index 1.
    if (requestedIndex_ >= count)
    {
        requestedIndex_ = count - 1;
        stepRequested_ = true;
    }
    change.load = true;
    return change;
}

ImageNavigation NavigationFor(std::int32_t index, std::int32_t count)
{
    ImageNavigation navigation;
    navigation.previous = count > 0 && index > 0;
    navigation.next = count > 0 && index < count - 1;
    navigation.text = Localize("@RIRHost.DialogButtons.ImageNrInfo");
    navigation.text.Replace("%total", wxString::Format("%d", count));
    // With no images the current number reads 0.
    navigation.text.Replace("%current", wxString::Format("%d", count > 0 ? index + 1 : 0));
    return navigation;
}

void StoreImageSettings(const DynamicParameters& store, ImageParameters& image)
{
    store.Serialize("", &image.settingsBlock);
}

void SpreadImageSettings(const DynamicParameters& store, const ImageParametersList& images,
                         std::int32_t oldCount)
{
    const auto count = static_cast<std::int32_t>(images.size());
    if (oldCount < 1)
    {
        for (const auto& image : images)
            StoreImageSettings(store, *image);
        return;
    }
    // With fewer images than before, no new entries need settings.
    if (oldCount > count)
        return;
    const ParameterBlock* last = images[oldCount - 1]->settingsBlock;
    for (std::int32_t i = oldCount; i < count; ++i)
    {
        // Without usable settings to copy, the new image starts from the store's.
        if (FilterParameterBlock("", last, &images[i]->settingsBlock) != BlockStatus::Ok)
            StoreImageSettings(store, *images[i]);
    }
}
