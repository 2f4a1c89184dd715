#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "image/ImageRecord.h"
#include "image/TiledImage.h"

// Images for the preparation-pass tests: made and freed like the host's, filled by a function of
// the position, and read back sample by sample.
namespace preptest
{
struct ImageDeleter
{
    void operator()(_qorImage* image) const { FreeImage(image); }
};
using ImagePtr = std::unique_ptr<_qorImage, ImageDeleter>;

inline ImagePtr MakeImage(int32_t width, int32_t height, int32_t colourType, int32_t bitsPerPixel,
                          const qorRect& rect)
{
    return ImagePtr(CreateImageWithBuffer(width, height, colourType, bitsPerPixel, &rect));
}

template <typename Sample> Sample* SampleAt(const _qorImage* image, int32_t plane, int32_t x, int32_t y)
{
    qorTileView view{};
    if (image->accessors->findTile(image, x, y, &view) != 0)
    {
        return nullptr;
    }
    auto* base = static_cast<uint8_t*>(view.data);
    return reinterpret_cast<Sample*>(base + std::ptrdiff_t(y - view.y) * view.rowStride +
                                     std::ptrdiff_t(plane) * view.planeStride +
                                     std::ptrdiff_t(x - view.x) * std::ptrdiff_t(sizeof(Sample)));
}

template <typename Sample>
void Fill(const _qorImage* image, const qorRect& rect, int32_t planes,
          const std::function<Sample(int32_t plane, int32_t x, int32_t y)>& value)
{
    for (int32_t y = rect.y; y < rect.y + rect.height; ++y)
    {
        for (int32_t x = rect.x; x < rect.x + rect.width; ++x)
        {
            for (int32_t p = 0; p < planes; ++p)
            {
                *SampleAt<Sample>(image, p, x, y) = value(p, x, y);
            }
        }
    }
}

// A three-plane image over caller memory without any row padding, the block ending right after the
// last sample: reading past a row's end there is caught by the address sanitizer.
template <typename Sample> class TightImage
{
public:
    TightImage(int32_t width, int32_t height)
    {
        rowStride_ = width * int32_t(sizeof(Sample));
        planeStride_ = rowStride_ * height;
        const std::size_t bytes = std::size_t(planeStride_) * 3;
        memory_.reset(static_cast<uint8_t*>(::operator new(bytes, std::align_val_t(16))));
        std::memset(memory_.get(), 0, bytes);
        image_.reset(CreateSingleTileImage(width, height, {0, 0, width, height}, qorColourRGB, sizeof(Sample),
                                           rowStride_, planeStride_, memory_.get(), 1));
    }

    _qorImage* Get() const { return image_.get(); }

private:
    struct AlignedDelete
    {
        void operator()(uint8_t* memory) const { ::operator delete(memory, std::align_val_t(16)); }
    };
    int32_t rowStride_ = 0;
    int32_t planeStride_ = 0;
    std::unique_ptr<uint8_t, AlignedDelete> memory_;
    ImagePtr image_;
};
} // namespace preptest
