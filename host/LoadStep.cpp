// The record's delivery and the load step: the current image is copied to its working copy and
// decoded into planes when a reader first needs it, or ahead of any reader at start-up.
#include "engine/interface/FillMutex.h"
#include "host/FileCopy.h"
#include "host/ImageHost.h"
#include "host/ImageProbe.h"
#include "host/SpreadRow.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/ImagingStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace
{

void Normalise(Rect16& rect)
{
    rect.left = std::max<int16_t>(rect.left, 0);
    rect.right = std::max(rect.right, rect.left);
    rect.top = std::max<int16_t>(rect.top, 0);
    rect.bottom = std::max(rect.bottom, rect.top);
}

template <typename Field> void SetIfChanged(Field& field, const Field& value)
{
    if (std::memcmp(&field, &value, sizeof(Field)) != 0)
        field = value;
}

// The decoder's questions between two turns of the pump: about as many steps as the hundred rows
// between two turns while the rows arrive.
constexpr int kStopQueriesPerPump = 64;

imaging::PixelFormat TargetFormat(int32_t bytesPerSample, int32_t planes, bool alpha)
{
    using imaging::PixelFormat;
    if (planes == 1)
        return bytesPerSample == 2 ? PixelFormat::Format16bppGray : PixelFormat::Format8bppGray;
    if (bytesPerSample == 2)
        return alpha ? PixelFormat::Format64bppRGBA : PixelFormat::Format48bppRGB;
    return alpha ? PixelFormat::Format32bppBGRA : PixelFormat::Format24bppRGB;
}

} // namespace

int32_t ImageHost::AdvanceState()
{
    BeginLoad();
    const int32_t result = Deliver();
    EndLoad();
    return result;
}

int32_t ImageHost::Deliver()
{
    const bool force = record_.inRect.left == 0 && record_.inRect.right < 0;
    Normalise(record_.inRect);
    Normalise(record_.maskRect);
    Normalise(record_.outRect);
    auto areaOf = [](const Rect16& r) {
        return Area{r.left, r.top, int32_t(r.right) - r.left, int32_t(r.bottom) - r.top};
    };
    const Area in = areaOf(record_.inRect);
    const Area mask = areaOf(record_.maskRect);
    const Area out = areaOf(record_.outRect);
    LoadStep(in, force);
    const qorSize size = imageLoaded_ ? loadedSize_ : GetRecordImageSize(&record_);

    record_.inData = record_.maskData = record_.outData = nullptr;
    record_.inColumnBytes = record_.inRowBytes = record_.inPlaneBytes = record_.maskRowBytes = 0;
    record_.outColumnBytes = record_.outRowBytes = record_.outPlaneBytes = 0;
    bool transparency = false;

    if (imageLoaded_)
    {
        transparency = transparencyPlane_ != nullptr;
        if (!in.Empty() && imageBlock_ != nullptr)
        {
            // A block of the requested area alone starts at the area's corner.
            const int64_t offset =
                wholeImageDecoded_ ? int64_t(in.x) * bytesPerSample_ + int64_t(in.y) * imageRowBytes_ : 0;
            const bool transparencyAlone =
                record_.inLoPlane == colourPlaneCount_ && record_.inHiPlane == colourPlaneCount_;
            const int64_t planeOffset = transparencyAlone ? int64_t(colourPlaneCount_) * imagePlaneBytes_ : 0;
            record_.inData = imageBlock_ + offset + planeOffset;
            record_.inColumnBytes = bytesPerSample_;
            record_.inRowBytes = imageRowBytes_;
            record_.inPlaneBytes = static_cast<int32_t>(imagePlaneBytes_);
        }
    }
    else
        DeliverUnloaded(in, mask);
    DeliverOutput(out);

    // The window reads the image-wide fields on its own thread without the fill lock, while the
    // worker's deliveries run: they are written only when they change, so a delivery for the same
    // image leaves them untouched.
    SetIfChanged(record_.hasTransparency, int16_t(transparency ? 1 : 0));
    SetIfChanged(record_.imageCase, int16_t(transparency ? 4 : 1));
    SetIfChanged(record_.planes, static_cast<int16_t>(colourPlaneCount_ + (transparency ? 1 : 0)));
    SetIfChanged(record_.depth, bytesPerSample_ * 8);
    SetIfChanged(record_.colourPlanes, static_cast<int16_t>(colourPlaneCount_));
    SetIfChanged(record_.imageMode, int16_t(colourPlaneCount_ == 1 ? (bytesPerSample_ == 2 ? 10 : 1)
                                                                   : (bytesPerSample_ == 2 ? 11 : 3)));
    const auto width = static_cast<int16_t>(size.width);
    const auto height = static_cast<int16_t>(size.height);
    SetIfChanged(record_.imageSize, Point16{height, width});
    SetIfChanged(record_.wholeSize, Point16{height, width});
    SetIfChanged(record_.filterRect.bottom, height);
    SetIfChanged(record_.filterRect.right, width);
    return 0;
}

void ImageHost::DeliverUnloaded(const Area& in, const Area& mask)
{
    colourPlaneCount_ = 1;
    bytesPerSample_ = 1;
    const int32_t width = std::max(in.width, mask.width);
    const int32_t height = std::max(in.height, mask.height);
    if (int64_t(width) * height <= 0)
        return;
    imageBlock_ = nullptr;
    imageBlockInSharedBuffer_ = false;
    transparencyPlane_ = nullptr;
    ownBlock_ = {};
    try
    {
        // Nothing is loaded: readers get zeros rather than whatever the memory held, without
        // the whole area being allocated and cleared.
        ownBlock_ = MapZeroPlanes(width, height, 1, 1);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    imageBlock_ = ownBlock_.first;
    imageRowBytes_ = ownBlock_.rowBytes;
    imagePlaneBytes_ = ownBlock_.planeBytes;
    if (!in.Empty())
    {
        record_.inData = imageBlock_;
        record_.inColumnBytes = 1;
        record_.inRowBytes = imageRowBytes_;
        record_.inPlaneBytes = static_cast<int32_t>(imagePlaneBytes_);
    }
    if (!mask.Empty())
    {
        record_.maskData = imageBlock_;
        record_.maskRowBytes = imageRowBytes_;
    }
}

void ImageHost::DeliverOutput(const Area& out)
{
    if (out.Empty())
        return;
    outputBlock_ = {};
    try
    {
        outputBlock_ = AllocatePlaneBuffer(out.width, out.height, colourPlaneCount_, bytesPerSample_);
    }
    catch (const std::bad_alloc&)
    {
        return;
    }
    record_.outData = outputBlock_.first;
    record_.outColumnBytes = bytesPerSample_;
    record_.outRowBytes = outputBlock_.rowBytes;
    record_.outPlaneBytes = static_cast<int32_t>(outputBlock_.planeBytes);
}

void ImageHost::LoadStep(const Area& request, bool force)
{
    if (!imageLoadingEnabled_ || currentWorkingCopyPath_.empty() || currentImagePath_.empty())
        return;
    if (!((!wholeImageDecoded_ && loadedRect_ != request) || !imageLoaded_ || force))
        return;
    // The guard covers the whole load: a delivery entered again from the event pump loads nothing.
    // A failed image is not read again until it is selected again: the window's first delivery
    // after a failed load ahead runs on the GUI thread.
    if (!current_ || loadGuard_ || loadFailed_)
        return;
    const std::shared_ptr<ImageParameters> entry = current_;
    loadGuard_ = true;
    bool copiedNow = false;
    bool copyOk = true;
    if (!entry->copied)
    {
        entry->copiedFile = FileIdentityOf(currentImagePath_);
        const CopyResult copy = CopyFileWithProgress(currentImagePath_, currentWorkingCopyPath_,
                                                     &copyProgress_, Control(), freeSpace_);
        copyOk = copy == CopyResult::Copied;
        copiedNow = copyOk;
        // A full disk under the working copies, or too little room left on it, is no fault of the
        // image.
        if (copy == CopyResult::WontFit)
            entry->loadError = ImageLoadCopyWontFit;
        else
            entry->loadError =
                !copyOk && imaging::StatusOfWriteError(errno) == imaging::ImagingStatus::NoSpace
                    ? ImageLoadNoRoomForCopy
                    : ImageLoadOk;
    }
    ImageCaption caption;
    const imaging::ImagingStatus status =
        copyOk ? Decode(currentWorkingCopyPath_, request, caption) : imaging::ImagingStatus::Failed;
    const bool decoded = status == imaging::ImagingStatus::Ok;
    if (decoded)
        TakeLoadedCaption(*entry, caption);
    if (copyOk && !decoded)
    {
        // Rows already written are not the image: nothing counts as loaded.
        ForgetLoadedImage();
    }
    // A load asked to stop has not failed: it may be asked for again.
    const bool stopped = status == imaging::ImagingStatus::Stopped || Control().Stopped();
    loadFailed_ = !decoded && !stopped;
    // The report names why, as the header's reading would have; a bare failure has nothing to add.
    if (const ImageLoadError reason = LoadErrorOfStatus(status);
        copyOk && loadFailed_ && reason != ImageLoadGeneral)
        entry->loadError = reason;
    // The decode proved a frame the admission could only read the header of. Loads run one at a
    // time, and the buffer grows only while none runs.
    if (decoded && entry->neededBufferBytes > buffer_.Capacity())
        provenGrowth_ = std::max(provenGrowth_.load(), entry->neededBufferBytes);
    if (copiedNow)
        entry->copied = true;
    loadGuard_ = false;
    if (imageLoaded_ && wholeImageDecoded_)
    {
        decodeProgress_ = 1.0;
        if (entry->copied)
            copyPending_ = false;
    }
}

void ImageHost::LoadAhead()
{
    loadAhead_.Start(
        [this]
        {
            if (!current_ || imageLoaded_)
                return false;
            imageLoadingEnabled_ = true;
            return true;
        },
        [this]
        {
            qor::thread::ScopedLock<qor::thread::Mutex> fill(FillMutex());
            BeginLoad();
            LoadStep(Area{}, false);
            EndLoad();
        });
}

bool ImageHost::ChooseImageBlock(int32_t width, int32_t height, int32_t planes, const Area& request,
                                 Area& area)
{
    ownBlock_ = {};
    imageBlock_ = nullptr;
    imageBlockInSharedBuffer_ = false;
    area = {0, 0, width, height};
    wholeImageDecoded_ = true;

    const std::optional<uint64_t> wholeBytes = PlaneBufferBytes(width, height, planes, bytesPerSample_);
    if (!buffer_.Acquired() && buffer_.Allocated() && wholeBytes && *wholeBytes <= buffer_.Capacity())
    {
        buffer_.Forget();
        UseSharedBlock(width, height);
        return true;
    }
    // The writer holds the shared buffer, or the frame no longer fits it: a block of our own.
    try
    {
        ownBlock_ = AllocatePlaneBuffer(width, height, planes, bytesPerSample_);
    }
    catch (const std::bad_alloc&)
    {
        wholeImageDecoded_ = false;
        area = request;
        if (request.Empty())
            return false;
        try
        {
            ownBlock_ = AllocatePlaneBuffer(request.width, request.height, planes, bytesPerSample_);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
    }
    imageBlock_ = ownBlock_.first;
    imageRowBytes_ = ownBlock_.rowBytes;
    imagePlaneBytes_ = ownBlock_.planeBytes;
    return true;
}

void ImageHost::UseSharedBlock(int32_t width, int32_t height)
{
    imageBlock_ = buffer_.BlockStart();
    imageRowBytes_ = static_cast<int32_t>((int64_t(width) * bytesPerSample_ + 15) & ~int64_t{15});
    imagePlaneBytes_ = int64_t(imageRowBytes_) * height;
    imageBlockInSharedBuffer_ = true;
}

imaging::ImagingStatus ImageHost::Decode(const std::string& path, const Area& request, ImageCaption& caption)
{
    using imaging::ImagingStatus;
    // Taken before the decoder opens the file: a change while it reads shows as another file.
    const FileIdentity file = FileIdentityOf(path);
    const LoadControl control = Control();
    // The decoder asks between its long steps, its open's scans and strips included: the pump
    // turns there too, at a bounded rate, so that a hook runs however long the open takes.
    int stopQueries = 0;
    const imaging::StopQuery stop = [&control, &stopQueries]
    {
        if (++stopQueries % kStopQueriesPerPump == 0)
            control.Pump();
        return control.Stopped();
    };
    std::unique_ptr<imaging::ImageDecoder> decoder;
    if (const ImagingStatus opened =
            imaging::CreateDecoderFromFilename(factory_, path, decoder, imaging::FrameCheck::Prove, stop);
        opened != ImagingStatus::Ok)
        return opened;
    // The host sees the image upright; the writer turns it back to the file's layout.
    const int32_t width = static_cast<int32_t>(decoder->UprightWidth());
    const int32_t height = static_cast<int32_t>(decoder->UprightHeight());
    const imaging::PixelFormatInfo& info = imaging::DescribePixelFormat(decoder->GetPixelFormat());
    if (info.channelCount == 0)
        return ImagingStatus::UnsupportedPixelFormat;
    colourPlaneCount_ = (info.channelCount > 1 || info.indexed) ? 3 : 1;
    bytesPerSample_ = info.bitsPerPixel / info.channelCount > 8 ? 2 : 1;
    const bool alpha = info.alpha && colourPlaneCount_ == 3;
    const imaging::PixelFormat target = TargetFormat(bytesPerSample_, colourPlaneCount_, alpha);

    transparencyPlane_ = nullptr;
    Area area{};
    if (!ChooseImageBlock(width, height, colourPlaneCount_ + (alpha ? 1 : 0), request, area))
        return ImagingStatus::OutOfMemory;
    // The area must lie inside the frame: a request beyond it decodes nothing.
    if (area.x + area.width > width || area.y + area.height > height)
        return ImagingStatus::InvalidArgument;
    if (alpha)
        transparencyPlane_ = imageBlock_ + 3 * imagePlaneBytes_;

    const int samples = colourPlaneCount_ + (alpha ? 1 : 0);
    // The planes in the order of a pixel's samples: 8-bit colour with alpha arrives as BGRA.
    int planeOfSample[4] = {0, 1, 2, 3};
    if (alpha && bytesPerSample_ == 1)
        std::swap(planeOfSample[0], planeOfSample[2]);
    const int32_t storedRows = imaging::SwapsAxes(decoder->GetOrientation()) ? area.width : area.height;
    int32_t rowsRead = 0;
    // Each stored row lands upright where the decoder says, as a row or a column of the block.
    auto place = [&](const imaging::UprightRun& run)
    {
        decodeProgress_ = double(rowsRead) / storedRows;
        if (rowsRead++ % 100 == 0)
        {
            control.Pump();
            // A stop asked for during the pump ends the decode before another row.
            if (control.Stopped())
                return false;
        }
        const int64_t corner =
            int64_t(run.start.y - area.y) * imageRowBytes_ + int64_t(run.start.x - area.x) * bytesPerSample_;
        uint8_t* planes[4] = {};
        for (int k = 0; k < samples; ++k)
            planes[k] = imageBlock_ + corner + planeOfSample[k] * imagePlaneBytes_;
        const auto count = static_cast<int32_t>(run.count);
        if (run.step.x != 1 || run.step.y != 0)
            SpreadRunStrided(run.pixels, count, samples, bytesPerSample_, planes,
                             run.step.y * int64_t(imageRowBytes_) + run.step.x * int64_t(bytesPerSample_));
        else if (samples == 1)
            std::memcpy(planes[0], run.pixels, size_t(count) * bytesPerSample_);
        else if (samples == 3)
            SpreadRgbRow(run.pixels, count, bytesPerSample_, planes[0], planes[1], planes[2]);
        else
            SpreadFourSampleRow(run.pixels, count, bytesPerSample_, planes[0], planes[1], planes[2],
                                planes[3]);
        return true;
    };
    if (const ImagingStatus read =
            decoder->ReadUpright({area.x, area.y, area.width, area.height}, target, place);
        read != ImagingStatus::Ok)
        return control.Stopped() ? ImagingStatus::Stopped : read;
    caption = CaptionOf(*decoder);
    loadedSize_ = {width, height};
    imageLoaded_ = true;
    loadedRect_ = wholeImageDecoded_ ? Area{0, 0, width, height} : request;
    decodedImage_ = {path, file, width, height, colourPlaneCount_, bytesPerSample_, alpha};
    if (imageBlockInSharedBuffer_)
        buffer_.Hold(decodedImage_);
    return ImagingStatus::Ok;
}

bool ImageHost::TakeHeldImage()
{
    qor::thread::ScopedLock<qor::thread::Mutex> lock(FillMutex());
    const std::optional<SharedImageBuffer::HeldImage>& held = buffer_.Held();
    if (!current_ || !current_->copied || !buffer_.Allocated() ||
        !buffer_.HoldsPixelsOf(currentWorkingCopyPath_) ||
        FileIdentityOf(currentWorkingCopyPath_) != held->workingCopy)
        return false;
    ownBlock_ = {};
    colourPlaneCount_ = held->colourPlanes;
    bytesPerSample_ = held->bytesPerSample;
    UseSharedBlock(held->width, held->height);
    transparencyPlane_ = held->transparency ? imageBlock_ + 3 * imagePlaneBytes_ : nullptr;
    loadedSize_ = {held->width, held->height};
    imageLoaded_ = wholeImageDecoded_ = true;
    loadedRect_ = {0, 0, held->width, held->height};
    loadFailed_ = false;
    copyPending_ = false;
    decodeProgress_ = 1.0;
    return true;
}

void ImageHost::ForgetHeldImage()
{
    qor::thread::ScopedLock<qor::thread::Mutex> lock(FillMutex());
    buffer_.Forget();
    if (imageBlockInSharedBuffer_)
        ForgetImageBlock();
}
