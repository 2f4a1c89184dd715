#pragma once

#include <cstdint>
#include <functional>

#include "engine/prep/BandRows.h"
#include "image/Rect.h"
#include "qor/thread/IThreadPool.h"

// Every pass over many pixels runs as one band of rows per processor, each band a task at priority 1
// on the filter's pool; the caller waits for every task, in the order they were added, before its
// next step. Bands of a pass write disjoint rows and need no lock.

// The number of bands a pass is split into for a pool of the given number of workers: several per
// worker, so that a worker slowed by others' work, or a band of dearer pixels, does not keep the
// rest waiting at the pass's end.
int32_t BandCountFor(int32_t workers);
// BandCountFor the number of processors, whose number of workers the filter's pool has.
int32_t DefaultBandCount();

// The number of bands RunInBands really runs for a requested count: a pass always runs, in one band
// at least. State kept per band is sized by it.
int32_t BandsRun(int32_t bandCount);

// The band count of a pass pixel by pixel over an area of the given number of pixels: more bands
// than bandCount on a large area, up to four times as many, so that the last band to end does not
// decide the pass; never fewer than BandsRun(bandCount), nor bands of under 65,536 pixels beyond it.
int32_t PixelPassBandCount(int32_t bandCount, int64_t pixels);

// Runs job once per band of the rows top .. top + height - 1 on pool (BandsRun(bandCount) bands)
// and returns when all have ended. If adding a task fails, the bands already added are still
// awaited before the failure passes on, so that none of them outlives what the job refers to.
void RunInBands(qor::thread::IThreadPool& pool, int32_t top, int32_t height, BandSplit split,
                int32_t bandCount, const std::function<void(const BandRows&)>& job);

// Runs pass over area in bands of its rows (even split), once per band that holds a row, each call
// with the band's part of the area. For passes that work pixel by pixel, or read the rows around
// their own from the source, so that the bands give the same values as one pass over the area.
void RunOverAreaInBands(qor::thread::IThreadPool& pool, const qorRect& area, int32_t bandCount,
                        const std::function<void(const qorRect&)>& pass);
