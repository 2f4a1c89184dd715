#include "widgets/loc/CommonCtrlTexts.h"
#include "widgets/loc/Localization.h"

#include <benchmark/benchmark.h>

namespace
{
Localization LoadedTable()
{
    Localization table("de", "de", true);
    table.Load(CommonCtrlLocalizationText(), "@CommonCtrl");
    return table;
}

// Start-up cost of the built-in document: parse into a tree, then enter one language.
void BM_LoadBuiltInTexts(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LoadedTable());
}
BENCHMARK(BM_LoadBuiltInTexts);

// Windows look texts up while they are built and painted: one map search on the lower-cased key.
void BM_TranslateKey(benchmark::State& state)
{
    const Localization table = LoadedTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Translate("@CommonCtrl.PreviewControlPanel.Views.SplitHoriz.Tooltip"));
}
BENCHMARK(BM_TranslateKey);

void BM_TranslateFormattedKey(benchmark::State& state)
{
    const Localization table = LoadedTable();
    for (auto _ : state)
        benchmark::DoNotOptimize(table.Translate("@'%s: %m',@CommonCtrl.ControlPoint.Size.Label,12.5"));
}
BENCHMARK(BM_TranslateFormattedKey);
} // namespace
