#pragma once

#include "image/TiledImage.h"

#include <vector>

// Accessors that answer a lock with a view of every tile whose rows hold the request, side by side
// in x order, as a tiled host may. Installed over a TiledFixture's image whose tiles form one row.
inline void MultiViewLock(const _qorImage* image, const qorRect* request, int32_t mode, qorTileLock* out)
{
    std::vector<qorTileView> views;
    for (int32_t i = 0; i < image->tileCount; ++i)
    {
        const qorRect& t = image->tileRects[i];
        if (t.y <= request->y && request->y + request->height <= t.y + t.height)
            views.push_back(qorTileView{image->tileData[i], image->planeStrides[i], image->rowStrides[i], t.x,
                                        t.y, t.width, t.height});
    }
    out->mode = mode;
    out->columns = static_cast<int32_t>(views.size());
    out->rows = views.empty() ? 0 : 1;
    if (views.empty())
    {
        *out = qorTileLock{-1, -1, 0, 0, 0, 0, mode, nullptr};
        return;
    }
    out->views = new qorTileView[views.size()];
    for (size_t i = 0; i < views.size(); ++i)
        out->views[i] = views[i];
    const qorTileView& first = views.front();
    const qorTileView& last = views.back();
    out->x = first.x;
    out->y = first.y;
    out->width = last.x + last.width - first.x;
    out->height = first.height;
}

inline void MultiViewUnlock(const _qorImage*, qorTileLock* lock)
{
    delete[] lock->views;
    *lock = qorTileLock{-1, -1, 0, 0, 0, 0, lock->mode, nullptr};
}

inline void InstallMultiViewAccessors(_qorImage* image)
{
    image->accessors->lock = MultiViewLock;
    image->accessors->unlock = MultiViewUnlock;
}
