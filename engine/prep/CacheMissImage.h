#pragma once

#include <cstdint>

#include "engine/HostProxy.h"
#include "engine/TileCache.h"
#include "engine/prep/KeptImage.h"
#include "image/ImageRecord.h"

// The image a cache miss fills, for entry, whose key is set; the cache has made room for it. A
// large area's image is laid over memory the filter keeps from miss to miss: making the 288 MB
// preparation image of a 24 MP call afresh and first touching its pages cost 30 to 60 ms of a
// 0.6 s miss (Process24MP, SSE2, all threads). Under the large-area limits the cache holds at most
// that one entry, and an entry still over the memory goes before the memory is laid anew. Smaller
// areas get images of their own through the host, and the kept memory goes back once no entry
// holds it. An image that is not to be cached after all is given up with entry.Release.
template <typename Entry>
_qorImage* MakeCacheMissImage(TileCache<Entry>& cache, KeptImage& kept, const rirHostProxy& host,
                              Entry& entry, int32_t width, int32_t height, int32_t colourType,
                              int32_t sampleBytes, const qorRect& rect)
{
    cache.MakeRoom();
    entry.kept = IsLargeCacheArea(entry.Area(), entry.factor);
    if (entry.kept)
    {
        cache.Remove(kept.Image());
        entry.image = kept.Lay(width, height, colourType, sampleBytes, rect);
        return entry.image;
    }
    if (!cache.Holds(kept.Image()))
    {
        kept.Release();
    }
    const int32_t bits = sampleBytes * 8 * ChannelsOfColourType(colourType);
    entry.image = host.Images().CreateImage(width, height, colourType, bits, &rect);
    return entry.image;
}
