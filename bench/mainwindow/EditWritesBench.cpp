// The store writes of the two edits that run on every mouse move; each must stay well under a
// millisecond so that a drag follows the mouse.
#include <benchmark/benchmark.h>
#include <boost/make_shared.hpp>

#include "mainwindow/ControlPointStore.h"
#include "mainwindow/LevelsAndCurvesWrites.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"

namespace
{
const wxString F = "qor::Pinx";

// One notification of a curve drag: 104 values through the history, one of them changed.
void BM_CurveNotification(benchmark::State& state)
{
    DynamicParametersHostRIR store;
    RegisterHostParameters(&store);
    ParameterHistory history;
    const ControlHandle control = boost::make_shared<ControlHandleRecord>();
    LevelsAndCurvesModel model;
    model.SetCount(0, 3);
    float y = 0;
    for (auto _ : state)
    {
        model.Point(0, 1) = {0.5f, y};
        y = y < 1 ? y + 0.001f : 0;
        WriteLevelsAndCurves(store, history, F + ".LevelsAndCurves", model, control);
        history.Commit();
    }
}
BENCHMARK(BM_CurveNotification)->Unit(benchmark::kMicrosecond);

// One mouse move of a drag of 20 selected points: each point's handle, position and image size.
void BM_DragMoveOfTwentyPoints(benchmark::State& state)
{
    constexpr int count = 20;
    DynamicParametersHostRIR store;
    RegisterHostParameters(&store);
    for (int id = 0; id < count; ++id)
    {
        PinxHandle handle{};
        handle.type = 3;
        handle.size = 25;
        store.SetHandle(HandleName(F, id), handle);
        store.SetDouble(HandlePartName(F, id, "Structure"), 0);
        store.SetDouble(HandlePartName(F, id, "Shadow"), 0);
    }
    ParameterHistory history;
    MaskPreview mask;
    int offset = 0;
    for (auto _ : state)
    {
        ++offset;
        for (int id = 0; id < count; ++id)
            StoreControlPointParameters(store, history, mask, F, id, {{id * 10 + offset, offset}, 25, {}},
                                        {6000, 4000}, {});
        history.Commit();
    }
}
BENCHMARK(BM_DragMoveOfTwentyPoints)->Unit(benchmark::kMicrosecond);
} // namespace
