/*
 * Tests WriteLevelsAndCurves, which writes a curves model into the store under the prefix P and
 * records each value it changes in the history. The fixture writes two points on curve 0 and
 * commits that write as one step. The tests then check which values a later write records, and in
 * what order.
 */
#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include "mainwindow/LevelsAndCurvesWrites.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"

namespace
{
const wxString P = "qor::Pinx.LevelsAndCurves";

class LevelsAndCurvesWritesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RegisterHostParameters(&store);
        // Curve 0 is the one stored under the RGB names.
        model.SetCount(0, 2);
        model.Point(0, 0) = {0.25f, 0.25f};
        model.Point(0, 1) = {0.75f, 0.75f};
        Write();
        // SetUp's write is one committed step: the first test undoes it, the others commit their
        // own steps on top.
        history.Commit();
    }
    void Write() { WriteLevelsAndCurves(store, history, P, model, control); }
    static std::vector<wxString> Names(const HistoryStep& step)
    {
        std::vector<wxString> names;
        for (const auto& entry : step)
            names.push_back(entry.GetName().AfterLast('.'));
        return names;
    }

    DynamicParametersHostRIR store;
    ParameterHistory history;
    LevelsAndCurvesModel model;
    // The control the written curve point values are attached to, as checked on CP_B[9]_y.
    ControlHandle control = boost::make_shared<ControlHandleRecord>();
};

TEST_F(LevelsAndCurvesWritesTest, FirstWriteCreatesEveryValueAndAttachesTheCurvePoints)
{
    EXPECT_EQ(store.GetDoubleValue(P + ".CP_RGB[1]_x"), 0.75);
    EXPECT_EQ(store.GetDoubleValue(P + ".CP_HI_B_y"), 1.0);
    EXPECT_EQ(store.GetIntValue(P + ".Number_CP_RGB"), 2);
    EXPECT_TRUE(store.CloneParameter(P + ".CP_B[9]_y")->IsControlAttached());
    // The registered values kept their defaults: the four coordinates, the 76 new zero slots and
    // the count.
    EXPECT_EQ(history.Undo().size(), 81u);
}

TEST_F(LevelsAndCurvesWritesTest, PressDragAndReleaseRecordOnlyTheChangedValues)
{
    model.SetCount(0, 3);
    model.Point(0, 2) = {0.9f, 0.5f};
    Write(); // press adds the point
    model.Point(0, 2).y = 0.625f;
    Write(); // drag
    Write(); // release
    history.Commit();
    // In the order written, the press records the new point's two coordinates and the count, the
    // drag records only y, and the release records nothing since no value changed.
    EXPECT_EQ(Names(history.Undo()),
              (std::vector<wxString>{"CP_RGB[2]_x", "CP_RGB[2]_y", "Number_CP_RGB", "CP_RGB[2]_y"}));
}

TEST_F(LevelsAndCurvesWritesTest, RemovedPointMovesTheLaterOneDownAndClearsTheLastSlot)
{
    model.SetCount(0, 3);
    model.Point(0, 2) = {0.9f, 0.5f};
    Write();
    history.Commit();

    // Deleting point 1: point 2 moves down into its slot, then the count drops to 2.
    model.Point(0, 1) = model.Point(0, 2);
    model.SetCount(0, 2);
    Write();
    EXPECT_EQ(store.GetDoubleValue(P + ".CP_RGB[1]_x"), 0.9f);
    EXPECT_EQ(store.GetDoubleValue(P + ".CP_RGB[2]_x"), 0.0);
    EXPECT_EQ(store.GetDoubleValue(P + ".CP_RGB[2]_y"), 0.0);
    EXPECT_EQ(store.GetIntValue(P + ".Number_CP_RGB"), 2);

    history.Commit();
    model.Reset();
    Write();
    // The reset changes both remaining points and the count, and only those five values are
    // recorded.
    EXPECT_EQ(Names(history.Undo()), (std::vector<wxString>{"CP_RGB[0]_x", "CP_RGB[0]_y", "CP_RGB[1]_x",
                                                            "CP_RGB[1]_y", "Number_CP_RGB"}));
}
} // namespace
