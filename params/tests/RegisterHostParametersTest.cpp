// The host's parameters and their defaults.
#include <gtest/gtest.h>

#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"
#include "params/tests/BlockBytes.h"
#include "params/tests/FakeControl.h"

namespace
{
// One registered parameter: type 1 reads as int, 2 as bool, and any other as double.
struct Default
{
    std::string name;
    int type;
    double value;
};

// Two single entries, ten global doubles, six mute ints and six entries for each of four curve
// channels: 2 + 10 + 6 + 24 = 42.
std::vector<Default> HostDefaults()
{
    std::vector<Default> defaults = {{"disable_brush", 2, 1}, {"qor::Pinx.HandleCount", 1, 0}};
    for (const char* name :
         {"GlobalBrightness", "GlobalContrast", "GlobalSaturation", "GlobalRed", "GlobalGreen", "GlobalBlue",
          "GlobalWarmth", "GlobalHue", "GlobalStructure", "GlobalShadow"})
        defaults.push_back({std::string("qor::Pinx.") + name, 3, 0});
    for (const char* name : {"MuteHue", "MuteRed", "MuteGreen", "MuteBlue", "MuteWarmth", "MuteShadow"})
        defaults.push_back({std::string("qor::Pinx.") + name, 1, 1});
    const std::string curves = "qor::Pinx.LevelsAndCurves.";
    for (const char* channel : {"RGB", "R", "G", "B"})
    {
        defaults.push_back({curves + "Number_CP_" + channel, 1, 0});
        for (const char* axis : {"_x", "_y"})
        {
            defaults.push_back({curves + "CP_LO_" + channel + axis, 3, 0});
            defaults.push_back({curves + "CP_HI_" + channel + axis, 3, 1});
        }
        defaults.push_back({curves + "gamma_" + channel, 3, 0});
    }
    return defaults;
}

class RegistrationTest : public testing::Test
{
protected:
    // Each test starts from a store filled by RegisterHostParameters.
    void SetUp() override { RegisterHostParameters(&store); }
    DynamicParametersHostRIR store;
};
} // namespace

TEST_F(RegistrationTest, EveryHostParameterExistsWithItsDefault)
{
    const auto defaults = HostDefaults();
    // The store and the list are checked apart, so an extra registration and a wrong list each
    // fail on their own.
    EXPECT_EQ(store.GetCount(), 42u);
    ASSERT_EQ(defaults.size(), 42u);
    for (const Default& d : defaults)
    {
        SCOPED_TRACE(d.name);
        const wxString name = d.name;
        std::int32_t number = -1;
        double real = -1;
        bool flag = false;
        switch (d.type)
        {
        case 1:
            ASSERT_TRUE(store.GetInt(name, &number));
            // The int is compared with the double default, which is exact here since every default
            // is 0 or 1.
            EXPECT_EQ(number, d.value);
            break;
        case 2:
            ASSERT_TRUE(store.GetBool(name, &flag));
            EXPECT_EQ(flag, d.value != 0);
            break;
        default:
            ASSERT_TRUE(store.GetDouble(name, &real));
            EXPECT_EQ(real, d.value);
        }
    }
}

TEST_F(RegistrationTest, BlockCarriesTheControlFlagOfAllButTheBrushSwitch)
{
    const auto records = RecordsByName(BlockBytes(store));
    ASSERT_EQ(records.size(), 42u);
    for (const auto& [name, bytes] : records)
        EXPECT_EQ(bytes[12 + name.size() + 1], name == "disable_brush" ? 0 : 1) << name;
    // The prefix drops only disable_brush.
    EXPECT_EQ(RecordsByName(BlockBytes(store, "qor::Pinx")).size(), 41u);
}

TEST_F(RegistrationTest, RegisteredValuesTellNoControlUntilOneIsAttached)
{
    FakeControl control;
    // Before a control is attached, setting with true tells nobody, and attaching sends nothing
    // either.
    store.SetDouble("qor::Pinx.GlobalHue", 5.0, true);
    store.SetControl("qor::Pinx.GlobalHue", control.GetControlHandle(), false);
    EXPECT_TRUE(control.calls.empty());
    store.SetDouble("qor::Pinx.GlobalHue", 6.0, true);
    // Once attached, the next set is told exactly once.
    EXPECT_EQ(control.calls.size(), 1u);
}

TEST_F(RegistrationTest, RestoringBackupsGivesTheDefaultsBack)
{
    store.SetInt("qor::Pinx.MuteWarmth", 0);
    store.SetDouble("qor::Pinx.LevelsAndCurves.CP_HI_B_x", 0.5);
    store.SetBool("disable_brush", false);
    // The two Pinx values return to their registered 1 and 1.0, while disable_brush keeps the
    // false it was set to.
    store.RestoreAllBackups();
    EXPECT_EQ(store.GetIntValue("qor::Pinx.MuteWarmth"), 1);
    EXPECT_EQ(store.GetDoubleValue("qor::Pinx.LevelsAndCurves.CP_HI_B_x"), 1.0);
    bool brush = true;
    EXPECT_TRUE(store.GetBool("disable_brush", &brush));
    EXPECT_FALSE(brush);
}
