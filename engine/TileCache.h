#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/HostProxy.h"

// One cached intermediate image, keyed by the call's subsampling factor and area (y before x).
// Only the identical factor and area find it again: no containment or overlap matching.
struct TileCacheEntry
{
    int32_t factor = 0;
    int32_t y = 0;
    int32_t x = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stamp = 0;
    _qorImage* image = nullptr;
    bool kept = false; // laid over memory the filter keeps, which the cache never frees

    // The key of a call's image: its subsampling factor and its area.
    void SetKey(int32_t callFactor, const qorRect& area)
    {
        factor = callFactor;
        y = area.y;
        x = area.x;
        width = area.width;
        height = area.height;
    }

    // The entry's key as an area.
    qorRect Area() const { return {x, y, width, height}; }

    void Release(const rirHostProxy& host) const
    {
        if (!kept)
        {
            host.Images().FreeImage(image);
        }
    }
};

// The three-plane float preparation image of an area.
struct TileCacheEntryPrep : TileCacheEntry
{
};

// The one-plane 16-bit local-luminance image of an area.
struct TileCacheEntryLSC : TileCacheEntry
{
};

// A least-recently-used cache of images made through the host, which frees them through the host
// too. Eviction runs in batches: an insert into a full cache first releases all but keep entries.
// No lock: one request or process call at a time per filter object.
template <typename Entry> class TileCache
{
public:
    static constexpr int32_t kInitialCapacity = 40;
    static constexpr int32_t kInitialKeep = 30;

    explicit TileCache(const rirHostProxy* host) : host_(host) {}
    ~TileCache() { Clear(); }

    TileCache(const TileCache&) = delete;
    TileCache& operator=(const TileCache&) = delete;

    // On a hit the entry receives the stored fields and a fresh stamp; the image stays the cache's.
    bool Find(Entry& entry)
    {
        const auto found = entries_.find(KeyOf(entry));
        if (found == entries_.end())
        {
            return false;
        }
        entry = found->second;
        entry.stamp = useCounter_++;
        found->second = entry;
        return true;
    }

    // Only for a key that Find has just missed; from here on the cache owns the image.
    void Insert(Entry& entry)
    {
        MakeRoom();
        entry.stamp = useCounter_++;
        entries_.emplace(KeyOf(entry), entry);
    }

    // Releases now what the insert of a missed key would, before its image is made: under the
    // large-area limits the last tile's image is gone before the next one's is made beside it.
    void MakeRoom()
    {
        if (Size() >= capacity_)
        {
            Trim();
        }
    }

    // Releases the least recently used entries down to keep; stamps are unique, so exactly
    // size - keep go.
    void Trim()
    {
        if (Size() <= keep_)
        {
            return;
        }
        std::vector<int32_t> stamps;
        stamps.reserve(entries_.size());
        for (const auto& [key, stored] : entries_)
        {
            stamps.push_back(stored.stamp);
        }
        std::sort(stamps.begin(), stamps.end());
        const int32_t threshold = stamps[Size() - keep_ - 1];
        std::erase_if(entries_,
                      [&](auto& item)
                      {
                          if (item.second.stamp > threshold)
                          {
                              return false;
                          }
                          item.second.Release(*host_);
                          return true;
                      });
    }

    // Ignores a capacity below 1, a negative keep and a keep not below the capacity.
    void SetLimits(int32_t capacity, int32_t keep)
    {
        if (capacity < 1 || keep < 0 || keep >= capacity)
        {
            return;
        }
        keep_ = keep;
        if (Size() > keep_)
        {
            Trim();
        }
        capacity_ = capacity;
    }

    // Limits and the use counter stay.
    void Clear()
    {
        for (auto& [key, stored] : entries_)
        {
            stored.Release(*host_);
        }
        entries_.clear();
    }

    bool Holds(const _qorImage* image) const
    {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const auto& item) { return item.second.image == image; });
    }

    // Releases the entries of the image, if any.
    void Remove(const _qorImage* image)
    {
        std::erase_if(entries_,
                      [&](auto& item)
                      {
                          if (item.second.image != image)
                          {
                              return false;
                          }
                          item.second.Release(*host_);
                          return true;
                      });
    }

    int32_t Size() const { return static_cast<int32_t>(entries_.size()); }
    int32_t Capacity() const { return capacity_; }
    int32_t Keep() const { return keep_; }
    int32_t UseCounter() const { return useCounter_; }

private:
    using Key = std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>;

    static Key KeyOf(const Entry& entry)
    {
        return {entry.factor, entry.y, entry.x, entry.width, entry.height};
    }

    const rirHostProxy* host_;
    std::map<Key, Entry> entries_;
    int32_t capacity_ = kInitialCapacity;
    int32_t keep_ = kInitialKeep;
    int32_t useCounter_ = 0;
};

using PrepTileCache = TileCache<TileCacheEntryPrep>;
using LscTileCache = TileCache<TileCacheEntryLSC>;

// Areas of more than 300,000 pixels, except at factor 8, shrink a cache to its newest entry
// (limits 1, 0) for the rest of the filter's life.
inline bool IsLargeCacheArea(const qorRect& area, int32_t factor)
{
    return static_cast<int64_t>(area.width) * area.height > 300000 && factor != 8;
}
