#pragma once

#include "image/ImageRecord.h"
#include "image/Samples.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

// Collects a row's samples per plane and writes them to the image in whole chunks that end on chunk
// boundaries of plane 0, so every full chunk is aligned (Store says how a chunk is written). The
// rectangle given to Begin must lie in one tile, and the pixels of a row inside that tile.
template <int Planes, typename Sample, typename Store> class PixelWriter
{
public:
    using SampleType = Sample;
    using Value = SampleValue<Sample>;
    static constexpr int32_t planes = Planes;
    static constexpr int32_t sampleSize = sizeof(Sample);
    static constexpr int32_t chunkBytes = Store::chunkBytes;
    static constexpr int32_t fullSamples = chunkBytes / sampleSize;

    PixelWriter() = default;
    PixelWriter(const PixelWriter&) = delete;
    PixelWriter& operator=(const PixelWriter&) = delete;
    ~PixelWriter() { End(); }

    void Begin(const _qorImage* image, const qorRect* rect)
    {
        End();
        image_ = image;
        pending_ = 0;
        image->accessors->lock(image, rect, qorLockWrite, &lock_);
        view_ = lock_.views ? lock_.views[0] : qorTileView{};
    }

    void MoveTo(int32_t x, int32_t y)
    {
        if (pending_ > 0)
            Flush();
        pending_ = 0;
        capacity_ = fullSamples;
        if (!view_.data)
        {
            pointer_ = nullptr; // nothing locked: rows are discarded
            return;
        }
        pointer_ = static_cast<uint8_t*>(view_.data) + static_cast<intptr_t>(y - view_.y) * view_.rowStride +
                   static_cast<intptr_t>(x - view_.x) * sampleSize;
        capacity_ = (chunkBytes - static_cast<int32_t>(reinterpret_cast<uintptr_t>(pointer_) % chunkBytes)) /
                    sampleSize;
        if (capacity_ == 0)
            capacity_ = fullSamples; // a position a fraction of a sample before a boundary
    }

    // One value per plane.
    template <typename... Values> void Put(Values... values)
    {
        static_assert(sizeof...(Values) == Planes, "one value per plane");
        int32_t plane = 0;
        ((buffer_[plane++][pending_] = static_cast<Sample>(values)), ...);
        if (++pending_ >= capacity_)
            Flush();
    }

    // Four pixels at once, each plane's four values side by side, as vector kernels hold them.
    void PutFour(const Sample (&values)[Planes][4])
    {
        if (pending_ + 4 <= capacity_)
        {
            for (int32_t plane = 0; plane < Planes; ++plane)
                std::memcpy(&buffer_[plane][pending_], values[plane], sizeof(values[plane]));
            pending_ += 4;
            if (pending_ >= capacity_)
                Flush();
            return;
        }
        for (int32_t lane = 0; lane < 4; ++lane)
        {
            for (int32_t plane = 0; plane < Planes; ++plane)
                buffer_[plane][pending_] = values[plane][lane];
            if (++pending_ >= capacity_)
                Flush();
        }
    }

    // count samples of a one-plane row, copied into the buffer a chunk's worth at a time.
    void PutRun(const Sample* samples, int32_t count)
    {
        static_assert(Planes == 1, "runs are of one plane");
        while (count > 0)
        {
            const int32_t run = std::min(capacity_ - pending_, count);
            std::memcpy(&buffer_[0][pending_], samples, static_cast<size_t>(run) * sampleSize);
            samples += run;
            count -= run;
            pending_ += run;
            if (pending_ >= capacity_)
                Flush();
        }
    }

    // Writes out the pending samples of every plane.
    void Flush()
    {
        const size_t bytes = static_cast<size_t>(pending_) * sampleSize;
        if (pointer_ && pending_ > 0)
        {
            for (int32_t plane = 0; plane < Planes; ++plane)
            {
                uint8_t* destination = pointer_ + static_cast<intptr_t>(plane) * view_.planeStride;
                const auto* source = reinterpret_cast<const uint8_t*>(buffer_[plane]);
                if (pending_ == fullSamples)
                    Store::WriteFull(destination, source);
                else
                    Store::WritePartial(destination, source, bytes);
            }
        }
        if (pointer_)
            pointer_ += bytes;
        pending_ = 0;
        capacity_ = fullSamples;
    }

    // Moves count pixels from a cursor, converting each sample to this writer's width; nothing is
    // left pending afterwards.
    template <typename Cursor> void CopyRow(Cursor& source, int32_t count)
    {
        using SourceSample = typename Cursor::SampleType;
        while (count > 0)
        {
            const int32_t end = std::min(capacity_, pending_ + count);
            for (int32_t slot = pending_; slot < end; ++slot)
            {
                for (int32_t plane = 0; plane < Planes; ++plane)
                    buffer_[plane][slot] =
                        static_cast<Sample>(ConvertSample<SourceSample, Sample>(source.Get(plane)));
                source.Advance();
            }
            count -= end - pending_;
            pending_ = end;
            Flush();
        }
    }

    // Writes out what is pending, fences the streaming stores and unlocks; safe more than once.
    void End()
    {
        if (!image_)
            return;
        if (pending_ > 0)
            Flush();
        Store::FinishRun();
        image_->accessors->unlock(image_, &lock_);
        image_ = nullptr;
    }

    int32_t Capacity() const { return capacity_; }
    int32_t Pending() const { return pending_; }

private:
    alignas(16) Sample buffer_[Planes][fullSamples];
    const _qorImage* image_ = nullptr;
    qorTileLock lock_{-1, -1, 0, 0, 0, 0, qorLockWrite, nullptr};
    qorTileView view_{};
    uint8_t* pointer_ = nullptr;
    int32_t capacity_ = fullSamples;
    int32_t pending_ = 0;
};
