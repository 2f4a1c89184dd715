#include "engine/prep/BandScheduling.h"

#include <algorithm>
#include <vector>

#include "qor/thread/ThreadUtils.h"

int32_t BandCountFor(int32_t workers)
{
    // More bands than workers, so that a worker that finishes early takes another band rather than
    // wait for the slowest (measured with Process24MP).
    constexpr int32_t kBandsPerWorker = 4;
    return kBandsPerWorker * std::max(workers, 1);
}

int32_t DefaultBandCount()
{
    return BandCountFor(qor::thread::getNumberOfProcessors());
}

int32_t BandsRun(int32_t bandCount)
{
    return std::max(bandCount, 1);
}

int32_t PixelPassBandCount(int32_t bandCount, int64_t pixels)
{
    // Up to four bands per pool band, each of at least 64 K pixels: a large call balances better in
    // more bands, a small area loses to their overhead (measured with Process24MP and PreviewArea).
    constexpr int64_t kFewestBandPixels = 65536;
    constexpr int32_t kMostBandsPerBand = 4;
    const int32_t bands = BandsRun(bandCount);
    return static_cast<int32_t>(
        std::clamp<int64_t>(pixels / kFewestBandPixels, bands, int64_t(bands) * kMostBandsPerBand));
}

void RunInBands(qor::thread::IThreadPool& pool, int32_t top, int32_t height, BandSplit split,
                int32_t bandCount, const std::function<void(const BandRows&)>& job)
{
    bandCount = BandsRun(bandCount);
    std::vector<qor::util::SharedPtr<qor::thread::Task>> tasks;
    tasks.reserve(std::size_t(bandCount));
    const auto waitForAll = [&]
    {
        for (const auto& task : tasks)
        {
            pool.waitTask(task, 0.0);
        }
    };
    try
    {
        for (int32_t band = 0; band < bandCount; ++band)
        {
            const BandRows rows = split(top, height, bandCount, band);
            tasks.push_back(
                pool.addTask([&job, rows] { job(rows); }, qor::thread::Task::normalPriority, false));
        }
    }
    catch (...)
    {
        waitForAll();
        throw;
    }
    waitForAll();
}

void RunOverAreaInBands(qor::thread::IThreadPool& pool, const qorRect& area, int32_t bandCount,
                        const std::function<void(const qorRect&)>& pass)
{
    RunInBands(pool, area.y, area.height, EvenBandRows, bandCount,
               [&](const BandRows& rows)
               {
                   const qorRect band{area.x, rows.first, area.width, rows.last - rows.first + 1};
                   if (band.height > 0)
                   {
                       pass(band);
                   }
               });
}
