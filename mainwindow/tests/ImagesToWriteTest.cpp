#include "mainwindow/ImagesToWrite.h"

#include <functional>

#include <gtest/gtest.h>

#include "params/DynamicParametersHostRIR.h"
#include "params/ParameterBlock.h"
#include "params/RegisterHostParameters.h"

namespace
{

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
             store.SetInt("qor::Pinx.HandleCount", 1);
             store.SetInt("qor::Pinx.HandleCount", 0);
         },
         true},
        {"the window's own state",
         [](DynamicParameters& store)
         {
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
        EXPECT_EQ(LeavesFileAsItIs(nullptr, block), c.unchanged);
        FreeParameterBlock(block);
    }
}

} // namespace
