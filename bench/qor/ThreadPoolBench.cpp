// The engine's pattern for every pass: one small task per processor, then wait for each.
#include "qor/thread/ThreadPool.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace
{

// 8 processors, RelWithDebInfo, with other builds loading the machine (load 14-19): median
// 110-160 us per round trip of 8 tasks, spread 15 %. Measure again with
// build/bench/qor/qor_thread_pool_bench --benchmark_repetitions=5 on a quiet machine.
void BM_PoolAddAndWaitOnePerProcessor(benchmark::State& state)
{
    qor::thread::ThreadPool pool(0, 0);
    const int bands = qor::thread::getNumberOfProcessors();
    std::vector<qor::util::SharedPtr<qor::thread::Task>> tasks(static_cast<std::size_t>(bands));
    std::vector<long> sums(static_cast<std::size_t>(bands));
    for (auto _ : state)
    {
        for (int band = 0; band < bands; ++band)
            tasks[std::size_t(band)] = pool.addTask(
                [&sums, band]
                {
                    long sum = 0;
                    for (int i = 0; i < 1000; ++i)
                        sum += i ^ band;
                    sums[std::size_t(band)] = sum;
                },
                qor::thread::Task::normalPriority);
        for (const auto& task : tasks)
            pool.waitTask(task, 0.0);
    }
    benchmark::DoNotOptimize(sums.data());
    state.SetItemsProcessed(state.iterations() * bands);
}
BENCHMARK(BM_PoolAddAndWaitOnePerProcessor)->UseRealTime();

} // namespace
