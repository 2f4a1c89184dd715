/*
 * Tests how a Save chooses its images. LeavesFileAsItIs judges whether a settings block changes
 * pixels. ChooseImagesToWrite marks the images to pass over and lists those that did not load.
 * UnwrittenImagesMessage turns index lists into the localized report. Settings blocks come from a
 * store with the host parameters registered, so each one carries every registered value, not only
 * the edited ones.
 */
#include "mainwindow/ImagesToWrite.h"

#include <filesystem>
#include <functional>
#include <memory>

#include <gtest/gtest.h>

#include "engine/interface/PinxHandle.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/ParameterBlock.h"
#include "params/RegisterHostParameters.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "widgets/loc/Localize.h"

namespace
{

namespace fixtures = imaging::testing;

// The settings block of a store with registered values after an edit.
ParameterBlock* SettingsAfter(const std::function<void(DynamicParameters&)>& edit)
{
    // Registering first puts all host values in the block with their defaults; the caller owns the
    // returned block and frees it with FreeParameterBlock.
    DynamicParametersHostRIR store;
    RegisterHostParameters(&store);
    edit(store);
    ParameterBlock* block = nullptr;
    store.Serialize("", &block);
    return block;
}

void Brighten(DynamicParameters& store, float brightness)
{
    // One handle whose only varying field is the brightness, so two calls with different
    // brightness give blocks that differ in that value alone.
    store.SetInt("qor::Pinx.HandleCount", 1);
    store.SetHandle("qor::Pinx.Handle[0]",
                    PinxHandle{1, 1, 20, 20, 8.0f, 0, 0, brightness, 0, 0, 0, 0, 0, 0, 0});
}

// What a user may have done to an image, and whether it leaves the image as it was.
TEST(ImagesToWriteTest, OnlyValuesThatChangePixelsCountAsEdits)
{
    const struct
    {
        const char* edit;
        std::function<void(DynamicParameters&)> apply;
        bool unchanged;
    } cases[] = {
        {"nothing", [](DynamicParameters&) {}, true},
        {"a point", [](DynamicParameters& store) { store.SetInt("qor::Pinx.HandleCount", 1); }, false},
        {"whole-image brightness",
         [](DynamicParameters& store) { store.SetDouble("qor::Pinx.GlobalBrightness", 5.0); }, false},
        {"a curve's gamma",
         [](DynamicParameters& store) { store.SetDouble("qor::Pinx.LevelsAndCurves.gamma_RGB", 0.3); },
         false},
        {"a point added and deleted again",
         [](DynamicParameters& store)
         {
             // Only the final values count: a count set to 1 and back to 0 leaves the block as if
             // nothing happened.
             store.SetInt("qor::Pinx.HandleCount", 1);
             store.SetInt("qor::Pinx.HandleCount", 0);
         },
         true},
        {"the window's own state",
         [](DynamicParameters& store)
         {
             // Inking and the details display choice are the window's view, not the picture, so
             // they count as no edit.
             store.SetInt("qor::Pinx.Inking", 1);
             store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", 1);
         },
         true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.edit);
        DynamicParametersHostRIR store;
        RegisterHostParameters(&store);
        c.apply(store);
        ParameterBlock* block = nullptr;
        store.Serialize("", &block);
        // With no earlier block given, the block alone decides; the free follows because the
        // caller owns it.
        EXPECT_EQ(LeavesFileAsItIs(nullptr, block), c.unchanged);
        FreeParameterBlock(block);
    }
}

// Which images a Save writes: those whose settings differ from what their files hold, the file as
// it was opened or as the writer last wrote it. A block that cannot be read goes to the writer,
// which refuses it and keeps the image unwritten; an image that did not load is passed over.
TEST(ImagesToWriteTest, AnImageIsWrittenWhenItsSettingsDifferFromWhatItsFileHolds)
{
    const fixtures::ScratchFolder scratch;
    const auto bright = [](DynamicParameters& store) { Brighten(store, 60.0f); };
    const auto brighter = [](DynamicParameters& store) { Brighten(store, 90.0f); };
    const auto original = [](DynamicParameters&) {};
    const auto curve = [](double y)
    {
        return [y](DynamicParameters& store)
        {
            store.SetInt("qor::Pinx.LevelsAndCurves.Number_CP_G", 1);
            store.SetDouble("qor::Pinx.LevelsAndCurves.CP_G[0]_x", 0.3);
            store.SetDouble("qor::Pinx.LevelsAndCurves.CP_G[0]_y", y);
        };
    };
    const auto brightInOtherView = [](DynamicParameters& store)
    {
        Brighten(store, 60.0f);
        store.SetInt("qor::Pinx.Detailsdisplay.DetailsGlobalSelective", 1);
    };
    const struct
    {
        const char* image;
        std::function<void(DynamicParameters&)> written; // null: never written
        std::function<void(DynamicParameters&)> settings;
        bool damaged;
        bool loadFailed;
        bool passedOver;
    } cases[] = {
        {"as opened", nullptr, original, false, false, true},
        {"edited", nullptr, bright, false, false, false},
        {"with damaged settings", nullptr, bright, true, false, false},
        {"edited but not loaded", nullptr, bright, false, true, true},
        {"written with its settings", bright, bright, false, false, true},
        {"written, then reset to the original", bright, original, false, false, false},
        {"written, then edited again", bright, brighter, false, false, false},
        {"written, then its curve moved", curve(0.5), curve(0.6), false, false, false},
        {"written, then only the window's view changed", bright, brightInOtherView, false, false, true},
    };
    ImageParametersList images;
    for (const auto& c : cases)
    {
        const std::string path = scratch.File(std::string(c.image) + ".jpg");
        // Each case gets a real file of its own, named after the case; its three bytes are not an
        // image.
        fixtures::WriteBytes(path, {1, 2, 3});
        auto image = std::make_shared<ImageParameters>(path, "", 0);
        if (c.written)
        {
            // For an image once written, its block of that time is recorded as what the file
            // holds, then freed, and the current settings block takes its place.
            image->settingsBlock = SettingsAfter(c.written);
            image->RecordWrite();
            FreeParameterBlock(image->settingsBlock);
        }
        image->settingsBlock = SettingsAfter(c.settings);
        if (c.damaged)
            image->settingsBlock[ParameterBlockLayout::CountOffset] = 0xff;
        images.push_back(std::move(image));
    }
    // The callback answers per image whether its load failed, matching the image by address to its
    // case.
    const ImagesToWrite choice = ChooseImagesToWrite(images,
                                                     [&](const ImageParameters& image)
                                                     {
                                                         for (size_t i = 0; i < images.size(); ++i)
                                                             if (images[i].get() == &image)
                                                                 return cases[i].loadFailed;
                                                         return false;
                                                     });
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].image);
        // Passed over are the image as opened, the one that did not load, the one written with its
        // present settings, and the one whose later change is only the view; changed curve points
        // or brightness, a reset after a write and a damaged block are written.
        EXPECT_EQ(choice.passOver[i], cases[i].passedOver);
    }
    // Only index 3 failed to load, so it alone is listed as not loaded.
    EXPECT_EQ(choice.notLoaded, std::vector<std::int32_t>{3});
}

// After a Save the user is told which images were not written and which could not be loaded;
// a file that is no longer there is named apart, never called unchanged.
TEST(ImagesToWriteTest, AMissingFileIsToldAsGone)
{
    CreateLocalization("en", "us", "", true);
    LoadLocalizationText(R"(<localization><key name="WarningsErrors">
      <key name="ImagesNotWritten"><language regioncode="en:us">Not saved: %fileList</language></key>
      <key name="ImagesNotLoaded"><language regioncode="en:us">Unchanged: %fileList</language></key>
      <key name="ImagesGone"><language regioncode="en:us">Gone: %fileList</language></key>
      </key></localization>)",
                         "@RIRHost");
    const fixtures::ScratchFolder scratch;
    ImageParametersList images;
    for (const char* name : {"kept.jpg", "deleted.jpg", "unread.jpg", "vanished.jpg"})
    {
        fixtures::WriteBytes(scratch.File(name), {1, 2, 3});
        images.push_back(std::make_shared<ImageParameters>(scratch.File(name), "", 0));
    }
    // Two of the four files are removed, one from each list given below.
    std::filesystem::remove(scratch.File("deleted.jpg"));
    std::filesystem::remove(scratch.File("vanished.jpg"));
    // The first list names images not written, the second images not loaded; a removed file leaves
    // its list for the Gone section, names show without folders, one per line, and sections are
    // split by a blank line.
    EXPECT_EQ(UnwrittenImagesMessage(images, {0, 1}, {2, 3}),
              "Not saved: kept.jpg\n\nUnchanged: unread.jpg\n\nGone: deleted.jpg\nvanished.jpg");
    // Two empty lists give an empty text, so there is nothing to show.
    EXPECT_EQ(UnwrittenImagesMessage(images, {}, {}), "");
    DestroyLocalization();
}

} // namespace
