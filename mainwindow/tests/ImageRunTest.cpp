/*
 * Tests ImageRun, the state that steps through the images of a run, called in the order the window
 * uses. StepBy turns a click into a request. BeginLoad decides whether the load starts, waits for
 * the worker or waits for the running load. EndLoad says whether to show the image, load again or
 * show nothing, and ImageShown and StepDone close the step. Further tests cover the texts and
 * buttons NavigationFor gives, and how image settings pass between the store and each image's
 * settings block when images are added.
 */
#include <memory>

#include <gtest/gtest.h>

#include "mainwindow/ImageRun.h"
#include "params/DynamicParametersHostRIR.h"
#include "widgets/loc/Localize.h"

namespace
{
using Load = ImageRun::Load;
using Loaded = ImageRun::Loaded;
using Step = ImageRun::Step;
// The first argument of BeginLoad is whether a load is allowed now, and its second is whether the
// worker is busy; the second argument of StepBy is whether the finish runs. Allowed, Busy and
// Finishing are true, Idle and Editing false.
constexpr bool Allowed = true, Busy = true, Idle = false, Editing = false, Finishing = true;

// A run whose requested image is loaded and shown.
ImageRun ShownRun(std::int32_t count)
{
    ImageRun run(count);
    run.SetImageCount(count);
    // The fresh run goes through one whole load, begin, end, shown and step done, so each test
    // starts with image 0 on display and nothing pending.
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.EndLoad(), Loaded::ShowImage);
    run.ImageShown();
    run.StepDone();
    return run;
}

TEST(ImageRun, StepsMoveWithinTheRunOneAtATime)
{
    ImageRun run = ShownRun(3);
    EXPECT_EQ(run.StepBy(-1, Editing), Step::Ignored); // Previous on the first image

    // StoreAndLoad asks the window to keep the current image's settings and then load; the request
    // moves to 1 at once.
    EXPECT_EQ(run.StepBy(+1, Editing), Step::StoreAndLoad);
    EXPECT_EQ(run.GetRequestedIndex(), 1);
    EXPECT_EQ(run.GetCurrentIndex(), 0);               // the settings to keep are still the first image's
    EXPECT_EQ(run.StepBy(+1, Editing), Step::Ignored); // a second click while stepping
    // The current index takes the requested one only when the load really starts, here 0 becoming
    // 1.
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.GetCurrentIndex(), 1);
    EXPECT_EQ(run.EndLoad(), Loaded::ShowImage);
    run.ImageShown();

    EXPECT_EQ(run.StepBy(+1, Editing), Step::StoreAndLoad);
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.EndLoad(), Loaded::ShowImage);
    run.ImageShown();
    EXPECT_EQ(run.StepBy(+1, Editing), Step::Ignored); // Next on the last image
    EXPECT_EQ(run.GetCurrentIndex(), 2);
}

// A step is not held up by the load of the step before: the window stops that load, and the image
// asked for last loads once it has ended.
TEST(ImageRun, AStepDuringTheLoadOfTheStepBeforeIsTakenAndItsImageLoadsNext)
{
    ImageRun run = ShownRun(3);
    ASSERT_EQ(run.StepBy(+1, Editing), Step::StoreAndLoad);
    ASSERT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    // Unlike the click that came before its load began and was ignored, this one comes while image
    // 1 loads and moves the request on to 2.
    EXPECT_EQ(run.StepBy(+1, Editing), Step::StoreAndLoad);
    EXPECT_EQ(run.GetRequestedIndex(), 2);
    // While a load runs, BeginLoad answers Later instead of starting a second one.
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Later);
    // The request moved during the load, so the ended load of image 1 is not shown and image 2 is
    // loaded in its place.
    EXPECT_EQ(run.EndLoad(), Loaded::LoadAgain);
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.GetCurrentIndex(), 2);
    EXPECT_EQ(run.EndLoad(), Loaded::ShowImage);
}

TEST(ImageRun, DuringTheFinishAStepOnlyMovesTheRequestAndTheLoadWaits)
{
    ImageRun run = ShownRun(3);
    // While finishing, a step moves only the request, with no settings stored and no load; with
    // loads not allowed BeginLoad answers Later and the current index stays 0.
    EXPECT_EQ(run.StepBy(+1, Finishing), Step::NavigationOnly);
    EXPECT_EQ(run.GetRequestedIndex(), 1);
    EXPECT_TRUE(run.IsStepRequested());
    EXPECT_EQ(run.BeginLoad(false, Idle), Load::Later);
    EXPECT_EQ(run.GetCurrentIndex(), 0);
    EXPECT_EQ(run.StepBy(-1, Finishing), Step::NavigationOnly);
    EXPECT_EQ(run.StepBy(-1, Finishing), Step::NavigationOnly); // already the first
    EXPECT_EQ(run.GetRequestedIndex(), 0);
}

TEST(ImageRun, RequestsDuringALoadOrABusyWorkerLoadTheLatestImageAfterwards)
{
    ImageRun run = ShownRun(3);
    ASSERT_EQ(run.StepBy(+1, Editing), Step::StoreAndLoad);
    // A busy worker makes BeginLoad ask for the worker to pause; the load waits until the worker's
    // notification takes it.
    EXPECT_EQ(run.BeginLoad(Allowed, Busy), Load::PauseWorker);
    EXPECT_TRUE(run.TakeWaitingLoad()); // the worker's notification
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Later); // a second load never runs beside it
    EXPECT_EQ(run.EndLoad(), Loaded::LoadAgain);
    EXPECT_EQ(run.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(run.EndLoad(), Loaded::ShowImage);
    run.StepDone();
    // After StepDone nothing waits, so a later notification from the worker starts no load.
    EXPECT_FALSE(run.TakeWaitingLoad());
}

TEST(ImageRun, ChangesOfTheImageCountLoadTheFirstAddedOrTheNewLastImage)
{
    ImageRun run = ShownRun(3);
    // With image 0 shown and the count going from 3 to 5, the first added image, index 3, is
    // requested, the current settings are to be kept first, and the display stays.
    ImageRun::CountChange added = run.SetImageCount(5);
    EXPECT_EQ(added.oldCount, 3);
    EXPECT_TRUE(added.storeCurrent && added.load && !added.clearDisplay);
    EXPECT_EQ(run.GetRequestedIndex(), 3);

    ImageRun last = ShownRun(3);
    last.StepBy(+1, Editing);
    last.BeginLoad(Allowed, Idle);
    last.EndLoad();
    last.ImageShown();
    last.StepBy(+1, Editing);
    last.BeginLoad(Allowed, Idle);
    last.EndLoad();
    // Image 2 was current; with 2 images left the request moves to index 1, and the current
    // settings are not to be stored.
    ImageRun::CountChange removed = last.SetImageCount(2); // the last image closed
    EXPECT_TRUE(removed.load && !removed.storeCurrent);
    EXPECT_EQ(last.GetRequestedIndex(), 1);
    EXPECT_TRUE(last.IsStepRequested());

    ImageRun only = ShownRun(1);
    // A run left with no images clears the display; a load still starts but ends with NothingLeft.
    EXPECT_TRUE(only.SetImageCount(0).clearDisplay);
    EXPECT_EQ(only.BeginLoad(Allowed, Idle), Load::Start);
    EXPECT_EQ(only.EndLoad(), Loaded::NothingLeft);
}

TEST(ImageRun, NavigationTextsAndButtons)
{
    // The navigation text fills %current and %total; the numbers shown are one more than the
    // index, except in an empty run, where index 0 or -1 both show 0 of 0 and neither button is
    // on.
    CreateLocalization("en", "us", "", true);
    LoadLocalizationText(R"(<localization><key name="DialogButtons"><key name="ImageNrInfo">
      <language regioncode="en:us">%current of %total</language></key></key></localization>)",
                         "@RIRHost");
    const struct
    {
        std::int32_t index, count;
        bool previous, next;
        const char* text;
    } cases[] = {
        {0, 1, false, false, "1 of 1"}, {0, 3, false, true, "1 of 3"},  {1, 3, true, true, "2 of 3"},
        {2, 3, true, false, "3 of 3"},  {0, 0, false, false, "0 of 0"}, {-1, 0, false, false, "0 of 0"},
    };
    for (const auto& c : cases)
    {
        const ImageNavigation navigation = NavigationFor(c.index, c.count);
        EXPECT_EQ(navigation.previous, c.previous) << c.index << "/" << c.count;
        EXPECT_EQ(navigation.next, c.next) << c.index << "/" << c.count;
        EXPECT_EQ(navigation.text, c.text);
    }
    DestroyLocalization();
}

class ImageSettingsTest : public ::testing::Test
{
public:
    // A blank image whose settings block starts empty.
    std::shared_ptr<ImageParameters> Image() { return std::make_shared<ImageParameters>("", "", 0); }
    // A fresh host store built from the image's block alone, so the test reads what the block
    // holds and not the shared store.
    std::unique_ptr<DynamicParametersHostRIR> Restored(const ImageParameters& image)
    {
        auto restored = std::make_unique<DynamicParametersHostRIR>();
        EXPECT_EQ(restored->ApplyBlock(image.settingsBlock, false), BlockStatus::Ok);
        return restored;
    }
    DynamicParameters store;
};

TEST_F(ImageSettingsTest, AddedImagesTakeTheLastImagesSettingsWithoutItsInking)
{
    store.SetDouble("qor::Pinx.GlobalContrast", 20);
    store.SetInt("qor::Pinx.Inking", 1);
    ImageParametersList images{Image()};
    // With index 0 the first image takes the store's state, contrast 20 and inking on.
    SpreadImageSettings(store, images, 0); // the first image of the run takes the store's state
    store.SetDouble("qor::Pinx.GlobalContrast", 50);
    images.push_back(Image());
    images.push_back(Image());
    // Images 1 and 2 copy the block of image 0, the last image before them, so they get its
    // contrast 20 and not the store's 50, and the inking value is not carried.
    SpreadImageSettings(store, images, 1);

    for (int i : {1, 2})
    {
        const auto restored = Restored(*images[i]);
        EXPECT_EQ(restored->GetDoubleValue("qor::Pinx.GlobalContrast"), 20) << i;
        EXPECT_FALSE(restored->CloneParameter("qor::Pinx.Inking")) << i;
    }
    // Storing writes the store's present state, contrast 50, into image 0's block.
    StoreImageSettings(store, *images[0]);
    EXPECT_EQ(Restored(*images[0])->GetDoubleValue("qor::Pinx.GlobalContrast"), 50);
}

TEST_F(ImageSettingsTest, AnAddedImageAfterOneWithoutSettingsStartsFromTheStore)
{
    store.SetDouble("qor::Pinx.GlobalContrast", 30);
    ImageParametersList images{Image(), Image()};
    // Image 0 has no settings, so the added image 1 takes the store's contrast 30.
    SpreadImageSettings(store, images, 1);
    EXPECT_EQ(Restored(*images[1])->GetDoubleValue("qor::Pinx.GlobalContrast"), 30);
}
} // namespace
