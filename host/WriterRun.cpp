#include "host/WriterRun.h"

#include <new>

#include <wx/filename.h>

#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "host/ImageHost.h"
#include "host/PlaneBuffer.h"
#include "host/RIRFilterObject.h"
#include "params/DynamicParametersHostRIR.h"
#include "platform/imaging/ImageEncoder.h"
#include "preview/FullImageBufferSet.h"
#include "qor/text/CodePages.h"
#include "widgets/draw/ColourConverterSimple.h"

namespace
{

// The truncated mean of three planes into one, for a grey image the filter read as RGB.
template <typename Sample>
void AverageThreePlanes(const PlaneBuffer& planes, const qorRect& tile, uint8_t* out, int64_t outRowBytes)
{
    for (int32_t y = 0; y < tile.height; ++y)
    {
        const uint8_t* row = planes.first + y * int64_t(planes.rowBytes);
        const auto* p0 = reinterpret_cast<const Sample*>(row);
        const auto* p1 = reinterpret_cast<const Sample*>(row + planes.planeBytes);
        const auto* p2 = reinterpret_cast<const Sample*>(row + 2 * planes.planeBytes);
        auto* grey = reinterpret_cast<Sample*>(out + y * outRowBytes);
        for (int32_t x = 0; x < tile.width; ++x)
            grey[x] = static_cast<Sample>((uint32_t(p0[x]) + p1[x] + p2[x]) / 3);
    }
}

wxRect ToWx(const qorRect& rect)
{
    return {rect.x, rect.y, rect.width, rect.height};
}

} // namespace

WriterRun::WriterRun(const HostCallbacks* callbacks, int32_t imageCount, FilterRecord* record,
                     FilterRegistry* registry, DynamicParametersHostRIR* store,
                     const ImageParametersList* images)
    : callbacks(callbacks), record(record), registry(registry), store(store), images(images),
      imageCount(imageCount)
{
    outputBuffer = callbacks->acquireImageBuffer();
    // While the run holds the buffer, admissions wait rather than grow it, so its size stays.
    if (const ImageHost* host = ImageHost::Current(); host != nullptr && outputBuffer != nullptr)
        outputBufferBytes = host->ImageBufferCapacity();
}

WriterRun::~WriterRun() = default;

wxString WriterRun::GetErrorFileName() const
{
    return wxFileName(wxString::FromUTF8(qor::text::replaceMalformedUtf8(callbacks->getImagePath())))
        .GetFullName();
}

WriterRun::Next WriterRun::Start()
{
    imageIndex = -1;
    filterName = store != nullptr ? store->GetStringValue("SelectedFilter") : wxString();
    filter = registry != nullptr && !filterName.empty() ? registry->GetFilterObject(filterName) : nullptr;
    if (filter == nullptr || imageCount <= 0)
    {
        result = false;
        return Next::Finished;
    }
    greyConverter.reset();
    return NextImage();
}

void WriterRun::ApplySettings()
{
    if (!SettingsDue())
        return;
    settingsApplied = true;
    const int32_t i = imageIndex;
    // Each image is written with its own settings: no control point of the one before survives.
    store->SetInt(filterName + ".HandleCount", 0, false);
    settings = BlockStatus::NullBlock;
    if (images != nullptr && size_t(i) < images->size() && (*images)[size_t(i)] != nullptr)
        settings = store->ApplyBlock((*images)[size_t(i)]->settingsBlock, false);
    // Off this thread the filter reads its values from a copy of the store, taken here.
    filterData.reset(filter->CreateFilterData(1));
    filter->RefreshFilterData(filterData.get());
}

WriterRun::Next WriterRun::StartImage()
{
    ApplySettings();
    imageStarted = true;
    const int32_t i = imageIndex;
    callbacks->selectImage(i);
    callbacks->callAdvanceState();
    progress = (i + 0.2) / imageCount;

    const qorSize size = GetRecordImageSize(record);
    imageRect = {0, 0, size.width, size.height};
    filter->ResetCaches();
    filter->SetImageSize(wxSize(size.width, size.height));
    filter->SetImageRect(ToWx(imageRect));
    filter->SetHostImageMode(record->imageMode);
    if (!filter->HandlesImageMode(record->imageMode))
        greyConverter = std::make_unique<ColourConverterSimple>();
    tiles = ComputeTileLayout(size.width, size.height);

    // An image that did not load would be written as zeros, and one whose stored settings are
    // damaged without its edits.
    const ImageHost* host = ImageHost::Current();
    const bool settingsUsable = settings == BlockStatus::Ok || settings == BlockStatus::NullBlock;
    if (tiles.Count() == 0 || host == nullptr || !host->ImageLoaded() || !settingsUsable)
        return FailImage();

    {
        FullImageBufferSet preparation(record, greyConverter.get(), filter, 8, nullptr, false);
        preparation.PrepareFilter();
    }
    record->inputRate = kUnitRate;
    record->maskRate = kUnitRate;
    const PixelTypeLayout pixelType = GetPixelTypeLayout(record->imageMode);
    layout = {pixelType.channels, pixelType.bytesPerSample,
              record->hasTransparency > 0 && record->imageCase == 4};
    // The first Step filters tile (0, 0).
    tileColumn = -1;
    tileRow = tilesDone = 0;

    // Tiles are placed by the record's size in rows of the working copy's width: the two must
    // agree, and the whole image must fit the buffer, before a tile is placed.
    workingCopy = ReadWorkingCopyInfo(factory, callbacks->getWorkingCopyPath());
    const OutputImage output{outputBuffer, outputBufferBytes, workingCopy.width, workingCopy.height, layout};
    if (workingCopy.width != uint32_t(size.width) || workingCopy.height != uint32_t(size.height) ||
        !OutputPixelFormat(layout) || !output.FitsBuffer())
        return FailImage();
    OpenStreamingEncoder();
    return Next::Step;
}

void WriterRun::OpenStreamingEncoder()
{
    // A turned or mirrored image is stored in another order than it is filtered: it goes out
    // whole at the save, as does one whose file cannot be opened now, so that the save reports it
    // and a retry can write the finished buffer.
    if (workingCopy.orientation != imaging::Orientation::Upright)
        return;
    SaveOutcome failure{};
    encoder = OpenBatchEncoder(factory, callbacks->getImagePath(), callbacks->getWorkingCopyPath(),
                               workingCopy, layout, &failure);
    twoStrips = 2 * uint64_t(tiles.tileHeight) * layout.RowBytes(workingCopy.width) <= outputBufferBytes;
}

uint8_t* WriterRun::StripOf(int32_t row) const
{
    return outputBuffer +
           (twoStrips && row % 2 == 1 ? uint64_t(tiles.tileHeight) * layout.RowBytes(workingCopy.width) : 0);
}

void WriterRun::StreamTileRow(const qorRect& lastTile)
{
    const uint64_t rowBytes = layout.RowBytes(workingCopy.width);
    const auto rows = uint32_t(lastTile.height);
    streamedRows =
        std::async(std::launch::async,
                   [this, rows, rowBytes, strip = StripOf(tileRow)]
                   {
                       return encoder->WriteRows(*OutputPixelFormat(layout), rows, uint32_t(rowBytes),
                                                 rowBytes * rows, strip) == imaging::ImagingStatus::Ok;
                   });
}

bool WriterRun::AwaitStreamedRows()
{
    return !streamedRows.valid() || streamedRows.get();
}

WriterRun::Next WriterRun::Step()
{
    if (imageIndex < 0 || imageIndex >= imageCount || errorState != NoError)
        return imageIndex >= imageCount ? Next::Finished : Next::WaitForUser;
    if (!imageStarted)
        return StartImage();
    if (++tileColumn == tiles.across)
    {
        tileColumn = 0;
        ++tileRow;
    }
    return tileRow >= tiles.down ? Save() : ProcessTile();
}

WriterRun::Next WriterRun::ProcessTile()
{
    // With one strip, the rows of the row before must be gone before this row's first tile.
    if (encoder && tileColumn == 0 && !twoStrips && !AwaitStreamedRows())
        return FailImage();
    const qorRect tile = tiles.Tile(tileColumn, tileRow, imageRect);
    if (!FilterTile(tile))
        return FailImage();
    if (encoder && tileColumn == tiles.across - 1)
    {
        if (!AwaitStreamedRows())
            return FailImage();
        StreamTileRow(tile);
    }
    ++tilesDone;
    progress = (imageIndex + 0.2 + 0.6 * tilesDone / tiles.Count()) / imageCount;
    return Next::Step;
}

bool WriterRun::FilterTile(const qorRect& tile)
{
    wxRect source;
    filter->GetSourceRect(&source, ToWx(tile), 1);
    // The source starts on a 16-pixel column, as the tiles do.
    const int32_t shift = source.x % 16;
    source.x -= shift;
    source.width += shift;
    SetRecordOutRect(record, tile);
    SetRecordInRect(record, {source.x, source.y, source.width, source.height});
    record->inLoPlane = 0;
    record->inHiPlane = 2;
    if (callbacks->callAdvanceState() != 0 || record->inData == nullptr || record->outData == nullptr)
        return false;

    const wxRect target = ToWx(tile);
    const int bytes = layout.bytesPerSample;
    if (greyConverter != nullptr)
    {
        // The filter reads the grey plane three times and writes three planes of its own.
        PlaneBuffer planes;
        try
        {
            planes = AllocatePlaneBuffer(tile.width, tile.height, 3, bytes);
        }
        catch (const std::bad_alloc&)
        {
            return false;
        }
        if (filter->FilterRegion(1, &source, record->inColumnBytes, record->inRowBytes, 0, record->inData,
                                 &target, bytes, planes.rowBytes, int(planes.planeBytes), planes.first,
                                 filterData.get()) != 0)
            return false;
        auto* out = static_cast<uint8_t*>(record->outData);
        if (bytes == 2)
            AverageThreePlanes<uint16_t>(planes, tile, out, record->outRowBytes);
        else
            AverageThreePlanes<uint8_t>(planes, tile, out, record->outRowBytes);
    }
    else if (filter->FilterRegion(1, &source, record->inColumnBytes, record->inRowBytes, record->inPlaneBytes,
                                  record->inData, &target, record->outColumnBytes, record->outRowBytes,
                                  record->outPlaneBytes, record->outData, filterData.get()) != 0)
        return false;

    const RecordPlanes planes{static_cast<const uint8_t*>(record->outData), record->outColumnBytes,
                              record->outRowBytes, record->outPlaneBytes};
    const RecordPlanes alpha{static_cast<const uint8_t*>(record->inData) + 3 * int64_t(record->inPlaneBytes) +
                                 (tile.y - source.y) * int64_t(record->inRowBytes) +
                                 (tile.x - source.x) * int64_t(record->inColumnBytes),
                             record->inColumnBytes, record->inRowBytes, record->inPlaneBytes};
    // Streamed, the tile goes into its row's strip.
    qorRect placed = tile;
    if (encoder)
        placed.y -= tileRow * tiles.tileHeight;
    PlaceTile(planes, layout.alpha ? &alpha : nullptr, layout, placed,
              encoder ? StripOf(tileRow) : outputBuffer, layout.RowBytes(workingCopy.width));
    return true;
}

ImageParameters* WriterRun::CurrentEntry() const
{
    if (images == nullptr || imageIndex < 0 || size_t(imageIndex) >= images->size())
        return nullptr;
    return (*images)[size_t(imageIndex)].get();
}

bool WriterRun::FileChangedSinceCopied() const
{
    const ImageParameters* entry = CurrentEntry();
    return entry != nullptr && entry->copied && FileIdentityOf(entry->path) != entry->copiedFile;
}

WriterRun::Next WriterRun::Save()
{
    filterData.reset();
    // The tiles are placed: the decoded image need not stay beside the finished one.
    if (ImageHost* host = ImageHost::Current())
        host->UnloadOwnBlock();
    if (encoder && !AwaitStreamedRows())
        return FailImage();
    // Another program's work in the file is not overwritten unasked. Nothing is reset: Retry
    // writes the same buffer, as after a write-protected file.
    if (!overwriteChangedFile && FileChangedSinceCopied())
    {
        errorState = FileChanged;
        return Next::WaitForUser;
    }
    const OutputImage output{outputBuffer, outputBufferBytes, workingCopy.width, workingCopy.height, layout};
    const SaveOutcome outcome = encoder
                                    ? CommitBatchEncoder(*encoder)
                                    : SaveBatchImage(factory, callbacks->getImagePath(),
                                                     callbacks->getWorkingCopyPath(), workingCopy, output);
    if (outcome == SaveOutcome::CannotOpen)
    {
        errorState = CannotOpenFile;
        return Next::WaitForUser;
    }
    ReleaseImageState();
    if (outcome == SaveOutcome::Written || outcome == SaveOutcome::WrittenNotKnownOnDisk)
    {
        // The file is now ours: a later write replaces it without asking.
        if (ImageParameters* entry = CurrentEntry())
            entry->copiedFile = FileIdentityOf(entry->path);
        if (outcome == SaveOutcome::Written || notKnownOnDiskShown)
            return NextImage();
        notKnownOnDiskShown = true;
        errorState = NotKnownOnDisk;
        return Next::WaitForUser;
    }
    GiveUpImage();
    errorState = WritingFailed;
    return Next::WaitForUser;
}

WriterRun::Next WriterRun::FailImage()
{
    filterData.reset();
    ReleaseImageState();
    GiveUpImage();
    errorState = WritingFailed;
    return Next::WaitForUser;
}

void WriterRun::GiveUpImage()
{
    result = false;
    unwritten.push_back(imageIndex);
}

void WriterRun::ReleaseImageState()
{
    // An encoder not committed leaves the file as it was; rows on their way to it arrive first.
    if (streamedRows.valid())
        streamedRows.wait();
    streamedRows = {};
    encoder.reset();
    greyConverter.reset();
    filter->ResetCaches();
    filter->SetImageSize(wxSize(0, 0));
    filter->SetImageRect(wxRect(0, 0, 0, 0));
}

WriterRun::Next WriterRun::NextImage()
{
    overwriteChangedFile = false;
    ++imageIndex;
    while (imageIndex < imageCount && size_t(imageIndex) < passedOver.size() &&
           passedOver[size_t(imageIndex)])
        ++imageIndex;
    progress = double(imageIndex) / imageCount;
    // The next Step starts the image.
    imageStarted = settingsApplied = false;
    return imageIndex < imageCount ? Next::Step : Next::Finished;
}

WriterRun::Next WriterRun::Retry()
{
    overwriteChangedFile = overwriteChangedFile || errorState == FileChanged;
    errorState = NoError;
    return Save();
}

WriterRun::Next WriterRun::Skip()
{
    errorState = NoError;
    filterData.reset();
    ReleaseImageState();
    GiveUpImage();
    return NextImage();
}

WriterRun::Next WriterRun::Acknowledge()
{
    errorState = NoError;
    return NextImage();
}
