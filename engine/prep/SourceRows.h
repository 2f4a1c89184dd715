#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/prep/LockedPlanes.h"

// The rows of an area of the call's source image, three planes, read in place when one tile holds
// the area. A source whose tiles split the area is gathered pixel by pixel into a row of our own,
// so that no row is ever read past the memory the host gave it.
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
    // Positions outside every tile read as 0.
    void Gather(int32_t y)
    {
        for (int32_t i = 0; i < area_.width; ++i)
        {
            const int32_t x = ClampInt(area_.x + i, 0, image_->width - 1);
            const int32_t row = ClampInt(y, 0, image_->height - 1);
            qorTileView view{};
            const bool found = image_->accessors->findTile(image_, x, row, &view) == 0;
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

    const _qorImage* image_;
    qorRect area_;
    LockedPlanes<const Sample> whole_;
    std::vector<Sample> gathered_;
};
