/*
 * Checks how named control values move into and out of a LevelsAndCurvesModel. SetCurvesValue
 * reads the last dotted part of a key as a field and channel (RGB, R, G, B for channels 0 to 3),
 * checks the value's type and range, and stores it. When it refuses a value it leaves the model
 * untouched. GetCurvesValue answers only full keys under the given prefix and the LevelsAndCurves
 * part, and answers for points only below the channel's current count.
 */
#include "widgets/curves/CurvesValues.h"

#include "widgets/DynamicControlInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{

// This lead must come before ".LevelsAndCurves." in every key that GetCurvesValue answers.
const wxString kPrefix = "qor::Pinx";

// Every stored field, so that "nothing changed" compares the whole model.
std::vector<float> Snapshot(LevelsAndCurvesModel& model)
{
    std::vector<float> fields;
    for (int c = 0; c < LevelsAndCurvesModel::kChannels; ++c)
    {
        // Per channel it takes the count, the low and high end points and gamma, then all
        // kMaxPoints points, whether counted or not.
        fields.insert(fields.end(), {float(model.Count(c)), model.Low(c).x, model.Low(c).y, model.High(c).x,
                                     model.High(c).y, model.Gamma(c)});
        for (int i = 0; i < LevelsAndCurvesModel::kMaxPoints; ++i)
            fields.insert(fields.end(), {model.Point(c, i).x, model.Point(c, i).y});
    }
    return fields;
}

struct SetCase
{
    std::string key;
    // Type 3 is a double; type 1 equals ControlValueType::Int and goes in as an int32.
    int32_t type;
    double value; // passed as int32 for type 1
    bool taken;
    // Null for refused keys, where the whole snapshot is compared instead.
    std::function<float(LevelsAndCurvesModel&)> field; // what the value lands in
    float stored;
};

TEST(CurvesValuesTest, SetValueStoresNamedValuesOfEveryChannel)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Counts are clamped, not refused: 11 stores 10 and -3 stores 0. NaN, infinity, 1e300 (which
    // no float holds), a wrong type for the field, channel X, index 10, the padded index 03 and an
    // empty key are all refused.
    const std::vector<SetCase> cases = {
        {"any.gamma_G", 3, 0.5, true, [](auto& m) { return m.Gamma(2); }, 0.5f},
        {"gamma_RGB", 3, -0.25, true, [](auto& m) { return m.Gamma(0); }, -0.25f},
        {"a.b.CP_LO_R_x", 3, 0.125, true, [](auto& m) { return m.Low(1).x; }, 0.125f},
        {"CP_LO_B_y", 3, 0.5, true, [](auto& m) { return m.Low(3).y; }, 0.5f},
        {"CP_HI_G_x", 3, 0.75, true, [](auto& m) { return m.High(2).x; }, 0.75f},
        {"CP_HI_RGB_y", 3, 0.5, true, [](auto& m) { return m.High(0).y; }, 0.5f},
        {"p.LevelsAndCurves.CP_B[7]_y", 3, 0.375, true, [](auto& m) { return m.Point(3, 7).y; }, 0.375f},
        {"CP_RGB[0]_x", 3, 0.25, true, [](auto& m) { return m.Point(0, 0).x; }, 0.25f},
        {"Number_CP_R", 1, 4, true, [](auto& m) { return float(m.Count(1)); }, 4},
        {"Number_CP_G", 1, 11, true, [](auto& m) { return float(m.Count(2)); }, 10},
        {"Number_CP_B", 1, -3, true, [](auto& m) { return float(m.Count(3)); }, 0},
        {"gamma_B", 3, nan, false, nullptr, 0},
        {"gamma_B", 3, std::numeric_limits<double>::infinity(), false, nullptr, 0},
        {"CP_HI_R_x", 3, 1e300, false, nullptr, 0},
        {"gamma_R", 2, 1, false, nullptr, 0},
        {"gamma_R", 1, 1, false, nullptr, 0},
        {"Number_CP_R", 3, 2, false, nullptr, 0},
        {"gamma_X", 3, 0.5, false, nullptr, 0},
        {"CP_R[10]_x", 3, 0.5, false, nullptr, 0},
        {"CP_R[03]_x", 3, 0.5, false, nullptr, 0},
        {"", 3, 0.5, false, nullptr, 0},
    };
    for (const SetCase& c : cases)
    {
        SCOPED_TRACE(c.key);
        // A fresh model per case, so a refused case is compared against defaults and not against
        // an earlier store.
        LevelsAndCurvesModel model;
        // Only whole values are converted: a double out of range has no int.
        const int32_t number = c.type == ControlValueType::Int ? int32_t(c.value) : 0;
        const void* value = c.type == ControlValueType::Int ? static_cast<const void*>(&number) : &c.value;
        EXPECT_EQ(SetCurvesValue(model, c.key, c.type, value), c.taken);
        if (c.taken)
        {
            EXPECT_EQ(c.field(model), c.stored);
        }
        else
        {
            LevelsAndCurvesModel untouched;
            EXPECT_EQ(Snapshot(model), Snapshot(untouched));
        }
    }
}

TEST(CurvesValuesTest, GetValueAnswersOwnKeysAndPointsBelowTheCount)
{
    LevelsAndCurvesModel model;
    model.Gamma(2) = 0.5f;
    model.High(1).y = 0.75f;
    model.Point(1, 3) = {0.625f, 0.25f};
    // Red counts three points and blue two, so red's point 3 and blue's point 7 lie past their
    // counts.
    model.SetCount(1, 3);
    model.SetCount(3, 2);

    struct GetCase
    {
        std::string key;
        int32_t type;
        bool answered;
        double value;
    };
    // Bare or wrongly led keys are refused, and so is histogram at type 12. CP_R[2] answers 0
    // because an unset point inside the count is still read.
    const std::vector<GetCase> beforeFourthPoint = {
        {"any.gamma_G", 3, false, 0},
        {"gamma_G", 3, false, 0},
        {"other.LevelsAndCurves.gamma_G", 3, false, 0},
        {"qor::Pinx.LevelsAndCurves.gamma_G", 3, true, 0.5},
        {"qor::Pinx.LevelsAndCurves.CP_HI_R_y", 3, true, 0.75},
        {"qor::Pinx.LevelsAndCurves.Number_CP_B", 1, true, 2},
        {"qor::Pinx.LevelsAndCurves.Number_CP_B", 3, false, 0},
        {"qor::Pinx.LevelsAndCurves.gamma_G", 1, false, 0},
        {"qor::Pinx.LevelsAndCurves.histogram", 12, false, 0},
        {"qor::Pinx.LevelsAndCurves.CP_R[3]_x", 3, false, 0},
        {"qor::Pinx.LevelsAndCurves.CP_R[2]_y", 3, true, 0},
        {"qor::Pinx.LevelsAndCurves.CP_B[7]_y", 3, false, 0},
    };
    const std::vector<GetCase> afterFourthPoint = {
        {"qor::Pinx.LevelsAndCurves.CP_R[3]_x", 3, true, 0.625},
        {"qor::Pinx.LevelsAndCurves.CP_R[3]_y", 3, true, 0.25},
        {"qor::Pinx.LevelsAndCurves.Number_CP_R", 1, true, 4},
    };
    const auto check = [&model](const std::vector<GetCase>& cases)
    {
        for (const GetCase& c : cases)
        {
            SCOPED_TRACE(c.key);
            double number = -7;
            int32_t count = -7;
            // Both outputs start at -7, so a refused call can be seen to leave them unwritten.
            void* out = c.type == ControlValueType::Int ? static_cast<void*>(&count) : &number;
            ASSERT_EQ(GetCurvesValue(model, kPrefix, c.key, c.type, out), c.answered);
            const double written = c.type == ControlValueType::Int ? count : number;
            EXPECT_EQ(written, c.answered ? c.value : -7);
        }
    };
    check(beforeFourthPoint);
    const int32_t four = 4;
    // Raising the count through the short key reveals point 3 with the coordinates stored directly
    // before it was counted, so the count hides points without clearing them.
    ASSERT_TRUE(SetCurvesValue(model, "Number_CP_R", ControlValueType::Int, &four));
    check(afterFourthPoint);
}

} // namespace
