/*
 * Tests the user colour solver. It evaluates a control point's adjustments on a sampled colour,
 * solves a point so that it turns the sample into a picked colour, and refines a candidate by the
 * distance between the two. The fixture then drives a filter through its parameter-change entry
 * with UserColor[i] names and counts the handle writes the host receives. One set of Orrery tables
 * is built on first use and shared by all tests.
 */
#include <memory>

#include <gtest/gtest.h>

#include "engine/Orrery.h"
#include "engine/UserColorSolver.h"
#include "engine/tests/support/RequestSequence.h"
#include "engine/tests/support/TestHost.h"
#include "engine/tests/support/TestImages.h"

namespace
{

using enginetest::TestHost;

// Built on the first call and kept for the whole process, so every test reads the same tables.
const OrreryTables& Tables()
{
    static const auto tables = std::make_unique<OrreryTables>();
    return *tables;
}

TEST(UserColor, AGreyKeepsItsBrightnessUnderAHueShift)
{
    PinxHandle values{};
    const UserColour grey{0.4, 0.4, 0.4};
    const UserColour unshifted = EvaluateUserColor(Tables(), values, grey);
    values.hue = 120;
    // A hue shift must leave a grey unchanged, compared exactly.
    EXPECT_EQ(EvaluateUserColor(Tables(), values, grey), unshifted);
}

TEST(UserColor, ThePickedColourOfTheNeutralPointKeepsDistanceZero)
{
    PinxHandle values{};
    values.size = 40;
    values.x = 12;
    values.y = 34;
    values.contrast = 25;
    const UserColour sampled{0.3, 0.5, 0.7};
    PinxHandle neutral{};
    // picked is what a neutral point does to the sample, so a solved point should reach distance
    // 0.
    const UserColour picked = EvaluateUserColor(Tables(), neutral, sampled);

    SolveUserColor(Tables(), values, sampled, picked);
    EXPECT_EQ(UserColorDistance(Tables(), values, sampled, picked), 0.0);
    // Solving resets contrast to 0 but leaves size and position as they were.
    EXPECT_EQ(values.contrast, 0.0f);
    EXPECT_EQ(values.size, 40.0f);
    EXPECT_EQ(values.x, 12);
    EXPECT_EQ(values.y, 34);
}

TEST(UserColor, RefinementNeverEndsWorseThanItStarted)
{
    const UserColour sampled{0.2, 0.6, 0.4};
    const UserColour picked{0.5, 0.3, 0.3};
    PinxHandle candidate{};
    candidate.hue = 179;
    const double start = UserColorDistance(Tables(), candidate, sampled, picked);
    // Refinement starts from hue 179, the top of the range. Its result must be the candidate's
    // actual distance, with the hue still inside [-180, 179].
    const double end = RefineUserColor(Tables(), sampled, picked, start, candidate);
    EXPECT_LE(end, start);
    EXPECT_DOUBLE_EQ(end, UserColorDistance(Tables(), candidate, sampled, picked));
    EXPECT_GE(candidate.hue, -180);
    EXPECT_LE(candidate.hue, 179);
}

class UserColorChange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Four active points at x 10 to 13, each with contrast -20 and size 30.
        host.SetInt("HandleCount", 4);
        for (int i = 0; i < 4; ++i)
        {
            PinxHandle point{};
            point.effectActive = 1;
            point.x = 10 + i;
            point.y = 10;
            point.size = 30;
            point.contrast = -20;
            host.SetHandle("Handle[" + std::to_string(i) + "]", point);
        }
    }

    int32_t Change(const char* name)
    {
        // Sends a change of the named parameter, carrying picked, through the filter's table as
        // the host would.
        rirParameterChange change{name, 0, picked};
        return table->filterparameterchanged(table, &change);
    }

    int Writes() const
    {
        int writes = 0;
        // Counts writes to Handle[0] to Handle[4], one past the four points, so a write to a fifth
        // handle would count too.
        for (int i = 0; i < 5; ++i)
        {
            writes += host.Calls("sethandlepar", "Handle[" + std::to_string(i) + "]");
        }
        return writes;
    }

    TestHost host;
    std::unique_ptr<rirOrrery> filter = std::make_unique<rirOrrery>(host.Record());
    rirFilterTable* table = filter->Table();
    enginetest::ImagePtr image = enginetest::MakeUniformImage(32, 32, 1, 60, 120, 180);
    const double picked[3] = {0.5, 0.45, 0.4};
};

TEST_F(UserColorChange, NothingHappensBeforeAReading)
{
    // Without a prepare the filter has read no points, so a change solves nothing.
    EXPECT_EQ(Change("UserColor[0]"), 0);
    EXPECT_EQ(Writes(), 0);
}

TEST_F(UserColorChange, OnlyIndicesOfPointsReadLastAreSolved)
{
    enginetest::PrepareForImage(table, image.get());
    // Out-of-range, negative, overflowing, misnamed and wrongly cased indices are all ignored.
    for (const char* name : {"UserColor[4]", "UserColor[-1]", "UserColor[99999999999999]", "MyUserColor[3]",
                             "usercolor[3]", "Handle[3]"})
    {
        EXPECT_EQ(Change(name), 0) << name;
    }
    EXPECT_EQ(Writes(), 0);
}

TEST_F(UserColorChange, ThePointIsSolvedAndWrittenBack)
{
    enginetest::PrepareForImage(table, image.get());
    // Trailing text after the bracket is accepted. Only Handle[3] is written, and only once.
    EXPECT_EQ(Change("UserColor[3]abc"), 0);
    EXPECT_EQ(host.Calls("sethandlepar", "Handle[3]"), 1);
    EXPECT_EQ(Writes(), 1);
    const PinxHandle solved = host.Handle("Handle[3]").value();
    EXPECT_EQ(solved.contrast, 0.0f);
    EXPECT_EQ(solved.size, 30.0f);
    // x is 13, the fourth point's position, unchanged by the solve.
    EXPECT_EQ(solved.x, 13);
    // The uniform image's 60, 120 and 180 as fractions of 255. The solved point must come closer
    // to picked than a neutral point does.
    const UserColour sampled{60 / 255.0, 120 / 255.0, 180 / 255.0};
    PinxHandle start{};
    EXPECT_LT(UserColorDistance(Tables(), solved, sampled, {picked[0], picked[1], picked[2]}),
              UserColorDistance(Tables(), start, sampled, {picked[0], picked[1], picked[2]}));
}

} // namespace
