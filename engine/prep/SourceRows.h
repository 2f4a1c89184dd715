#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/prep/LockedPlanes.h"

// The rows of an area of the call's source image, three planes, read in place when one tile holds
// the area. A source whose tiles split the area, or fall short of it, is gathered pixel by pixel
// into a row of our own, so that no row is ever read past the memory the host gave it.
template <typename Sample> class SourceRows
{
public:
    SourceRows(const _qorImage* image, const qorRect& area)
        : image_(image), area_(area), whole_(image, area, qorLockRead)
    {
        if (!whole_.Valid())
        {
            gathered_.resize(3 * std::size_t(std::max(area.width, 0)));
        }
    }

    // Planes 0, 1 and 2 of row y from the area's left column.
    void Row(int32_t y, const Sample* (&planes)[3])
    {
        if (whole_.Valid())
        {
            for (int32_t p = 0; p < 3; ++p)
            {
                planes[p] = whole_.Planes().At(p, area_.x, y);
            }
            return;
        }
        Gather(y);
        for (int32_t p = 0; p < 3; ++p)
        {
            planes[p] = gathered_.data() + std::size_t(p) * area_.width;
        }
    }

private:
    // Positions outside every tile repeat the nearest pixel a tile holds, as the pixel cursor repeats
    // the edge of its tile: a source block short of the area gets no black margins.
    void Gather(int32_t y)
    {
        for (int32_t i = 0; i < area_.width; ++i)
        {
            int32_t x = ClampInt(area_.x + i, 0, image_->width - 1);
            int32_t row = ClampInt(y, 0, image_->height - 1);
            qorTileView view{};
            bool found = image_->accessors->findTile(image_, x, row, &view) == 0;
            if (!found && NearestHeldPixel(&x, &row))
            {
                found = image_->accessors->findTile(image_, x, row, &view) == 0;
            }
            for (int32_t p = 0; p < 3; ++p)
            {
                const auto* base = static_cast<const uint8_t*>(view.data);
                gathered_[std::size_t(p) * area_.width + i] =
                    found ? *reinterpret_cast<const Sample*>(
                                base + std::ptrdiff_t(row - view.y) * view.rowStride +
                                std::ptrdiff_t(p) * view.planeStride +
                                std::ptrdiff_t(x - view.x) * std::ptrdiff_t(sizeof(Sample)))
                          : Sample(0);
            }
        }
    }

    // Moves (x, y) to the nearest pixel of the image that some tile holds; false when none does.
    bool NearestHeldPixel(int32_t* x, int32_t* y) const
    {
        int64_t best = -1;
        int32_t bestX = 0, bestY = 0;
        for (int32_t t = 0; t < image_->tileCount; ++t)
        {
            const qorRect& tile = image_->tileRects[t];
            const int32_t left = std::max(tile.x, 0);
            const int32_t top = std::max(tile.y, 0);
            const int32_t right = std::min(tile.x + tile.width, image_->width) - 1;
            const int32_t bottom = std::min(tile.y + tile.height, image_->height) - 1;
            if (right < left || bottom < top)
            {
                continue;
            }
            const int32_t nearX = ClampInt(*x, left, right);
            const int32_t nearY = ClampInt(*y, top, bottom);
            const int64_t distance = std::abs(int64_t(nearX) - *x) + std::abs(int64_t(nearY) - *y);
            if (best < 0 || distance < best)
            {
                best = distance;
                bestX = nearX;
                bestY = nearY;
            }
        }
        *x = bestX;
        *y = bestY;
        return best >= 0;
    }

    const _qorImage* image_;
    qorRect area_;
    LockedPlanes<const Sample> whole_;
    std::vector<Sample> gathered_;
};
