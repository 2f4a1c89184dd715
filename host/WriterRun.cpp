#include "host/WriterRun.h"

#include <algorithm>
#include <new>
#include <optional>

#include <malloc.h>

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
#include "qor/util/PopulatePages.h"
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

// The question a save that left the file as it was, and may be tried again, puts to the user.
std::optional<WriterRun::ErrorState> QuestionAfter(SaveOutcome outcome)
{
    switch (outcome)
    {
    case SaveOutcome::CannotOpen:
        return WriterRun::CannotOpenFile;
    case SaveOutcome::FolderNotWritable:
        return WriterRun::FolderNotWritable;
    case SaveOutcome::OwnerNotKept:
        return WriterRun::OwnerNotKept;
    case SaveOutcome::LinksNotKept:
        return WriterRun::LinksNotKept;
    case SaveOutcome::OwnerAndLinksNotKept:
        return WriterRun::OwnerAndLinksNotKept;
    case SaveOutcome::OwnerRefused:
        return WriterRun::OwnerRefused;
    case SaveOutcome::OwnerRefusedAndLinksNotKept:
        return WriterRun::OwnerRefusedAndLinksNotKept;
    default:
        return std::nullopt;
    }
}

} // namespace

WriterRun::WriterRun(const HostCallbacks* callbacks, int32_t imageCount, FilterRecord* record,
                     FilterRegistry* registry, DynamicParametersHostRIR* store,
                     const ImageParametersList* images)
    : callbacks_(callbacks), record_(record), registry_(registry), store_(store), images_(images),
      imageCount_(imageCount)
{
    sharedBuffer_ = callbacks->acquireImageBuffer();
    // While the run holds the buffer, admissions wait rather than grow it, so its size stays.
    if (const ImageHost* host = ImageHost::Current(); host != nullptr && sharedBuffer_ != nullptr)
        sharedBufferBytes_ = host->Buffer().Capacity();
}

WriterRun::~WriterRun() = default;

wxString WriterRun::GetErrorFileName() const
{
    return wxFileName(wxString::FromUTF8(qor::text::replaceMalformedUtf8(callbacks_->getImagePath())))
        .GetFullName();
}

WriterRun::Next WriterRun::Start()
{
    imageIndex_ = -1;
    filterName_ = store_ != nullptr ? store_->GetStringValue("SelectedFilter") : wxString();
    filter_ =
        registry_ != nullptr && !filterName_.empty() ? registry_->GetFilterObject(filterName_) : nullptr;
    if (filter_ == nullptr || imageCount_ <= 0)
    {
        result_ = false;
        return Next::Finished;
    }
    greyConverter_.reset();
    return NextImage();
}

void WriterRun::ApplySettings()
{
    if (!SettingsDue())
        return;
    settingsApplied_ = true;
    const int32_t i = imageIndex_;
    // Each image is written with its own settings: no control point of the one before survives.
    store_->SetInt(filterName_ + ".HandleCount", 0, false);
    settings_ = BlockStatus::NullBlock;
    if (images_ != nullptr && size_t(i) < images_->size() && (*images_)[size_t(i)] != nullptr)
        settings_ = store_->ApplyBlock((*images_)[size_t(i)]->settingsBlock, false);
    // Off this thread the filter reads its values from a copy of the store, taken here.
    filterData_.reset(filter_->CreateFilterData(1));
    filter_->RefreshFilterData(filterData_.get());
}

WriterRun::Next WriterRun::StartImage()
{
    ApplySettings();
    imageStarted_ = true;
    const int32_t i = imageIndex_;
    callbacks_->selectImage(i);
    ImageHost* host = ImageHost::Current();
    // The image the window shows is decoded already: its pixels are read where they lie.
    const bool held = host != nullptr && host->TakeHeldImage();
    callbacks_->callAdvanceState();
    progress_ = (i + 0.2) / imageCount_;

    const qorSize size = GetRecordImageSize(record_);
    imageRect_ = {0, 0, size.width, size.height};
    filter_->ResetCaches();
    filter_->SetImageSize(wxSize(size.width, size.height));
    filter_->SetImageRect(ToWx(imageRect_));
    filter_->SetHostImageMode(record_->imageMode);
    if (!filter_->HandlesImageMode(record_->imageMode))
        greyConverter_ = std::make_unique<ColourConverterSimple>();
    tiles_ = ComputeTileLayout(size.width, size.height);

    // An image that did not load would be written as zeros, and one whose stored settings are
    // damaged without its edits.
    const bool settingsUsable = settings_ == BlockStatus::Ok || settings_ == BlockStatus::NullBlock;
    if (tiles_.Count() == 0 || host == nullptr || !host->ImageLoaded() || !settingsUsable)
        return FailImage();

    const PixelTypeLayout pixelType = GetPixelTypeLayout(record_->imageMode);
    layout_ = {pixelType.channels, pixelType.bytesPerSample,
               record_->hasTransparency > 0 && record_->imageCase == 4};
    // Tiles are placed by the record's size in rows of the working copy's width: the two must
    // agree, and the whole image must fit the buffer, before a tile is placed.
    workingCopy_ = ReadWorkingCopyInfo(factory_, callbacks_->getWorkingCopyPath());
    const OutputImage output{sharedBuffer_, sharedBufferBytes_, workingCopy_.width, workingCopy_.height,
                             layout_};
    if (workingCopy_.width != uint32_t(size.width) || workingCopy_.height != uint32_t(size.height) ||
        !OutputPixelFormat(layout_))
        return FailImage();
    OpenStreamingEncoder();
    if (!ChooseOutput(held, output.FitsBuffer()))
        return FailImage();

    {
        FullImageBufferSet preparation(record_, greyConverter_.get(), filter_, 8, nullptr, false);
        preparation.PrepareFilter();
    }
    // The preparation's reset freed the engine's memory of the preview's calls, in the arena of the
    // preview's worker, where it would stay resident beside what this thread's tiles take.
    malloc_trim(0);
    // The strips' pages come in now, in one call, rather than a fault at a time under the first two
    // rows of tiles; not before the trim, where they would sit beside the memory it gives back.
    if (ownOutput_)
        PopulatePages(ownOutput_.get(), outputBufferBytes_);
    record_->inputRate = kUnitRate;
    record_->maskRate = kUnitRate;
    // The first Step filters tile (0, 0).
    tileColumn_ = -1;
    tileRow_ = tilesDone_ = 0;
    return Next::Step;
}

void WriterRun::OpenStreamingEncoder()
{
    // A turned or mirrored image is stored in another order than it is filtered: it goes out
    // whole at the save, as does one whose file cannot be opened now, so that the save reports it
    // and a retry can write the finished buffer.
    if (workingCopy_.orientation != imaging::Orientation::Upright)
        return;
    SaveOutcome failure{};
    encoder_ = OpenBatchEncoder(factory_, callbacks_->getImagePath(), callbacks_->getWorkingCopyPath(),
                                workingCopy_, layout_, &failure, ChecksBeforeReplace());
}

bool WriterRun::ChooseOutput(bool heldImage, bool fitsSharedBuffer)
{
    const uint64_t rowBytes = layout_.RowBytes(workingCopy_.width);
    // Streamed, one row of tiles: the encoder takes it while the next row's first tile is filtered.
    const uint64_t rows =
        encoder_ ? std::min(uint64_t(tiles_.tileHeight), uint64_t(workingCopy_.height)) : workingCopy_.height;
    ImageHost* host = ImageHost::Current();
    if (heldImage || !fitsSharedBuffer || (encoder_ && HeldImageStillToCome()))
    {
        ownOutput_.reset(new (std::nothrow) uint8_t[rows * rowBytes]);
        if (ownOutput_)
        {
            outputBuffer_ = ownOutput_.get();
            outputBufferBytes_ = rows * rowBytes;
            twoStrips_ = false;
            return true;
        }
        if (!fitsSharedBuffer)
            return false;
    }
    // Without memory of its own the held image is decoded again, as any other.
    if (host != nullptr)
        host->ForgetHeldImage();
    if (heldImage && (host == nullptr || callbacks_->callAdvanceState() != 0 || !host->ImageLoaded()))
        return false;
    outputBuffer_ = sharedBuffer_;
    outputBufferBytes_ = sharedBufferBytes_;
    twoStrips_ = 2 * uint64_t(tiles_.tileHeight) * rowBytes <= outputBufferBytes_;
    return true;
}

bool WriterRun::HeldImageStillToCome() const
{
    const ImageHost* host = ImageHost::Current();
    for (int32_t i = imageIndex_ + 1; host != nullptr && images_ != nullptr && i < imageCount_; ++i)
    {
        const bool passedOver = size_t(i) < passedOver_.size() && passedOver_[size_t(i)];
        const ImageParameters* image = size_t(i) < images_->size() ? (*images_)[size_t(i)].get() : nullptr;
        if (!passedOver && image != nullptr && host->Buffer().HoldsPixelsOf(image->workingCopyPath))
            return true;
    }
    return false;
}

uint8_t* WriterRun::StripOf(int32_t row) const
{
    return outputBuffer_ + (twoStrips_ && row % 2 == 1
                                ? uint64_t(tiles_.tileHeight) * layout_.RowBytes(workingCopy_.width)
                                : 0);
}

void WriterRun::StreamTileRow(const qorRect& lastTile)
{
    const uint64_t rowBytes = layout_.RowBytes(workingCopy_.width);
    const auto rows = uint32_t(lastTile.height);
    streamedRows_ = std::async(std::launch::async,
                               [this, rows, rowBytes, strip = StripOf(tileRow_)]
                               {
                                   return encoder_->WriteRows(*OutputPixelFormat(layout_), rows,
                                                              uint32_t(rowBytes), rowBytes * rows, strip);
                               });
}

bool WriterRun::AwaitStreamedRows()
{
    if (streamedRows_.valid())
        streamed_ = streamedRows_.get();
    return streamed_ == imaging::ImagingStatus::Ok;
}

WriterRun::Next WriterRun::Step()
{
    if (imageIndex_ < 0 || imageIndex_ >= imageCount_ || errorState_ != NoError)
        return imageIndex_ >= imageCount_ ? Next::Finished : Next::WaitForUser;
    if (!imageStarted_)
        return StartImage();
    if (++tileColumn_ == tiles_.across)
    {
        tileColumn_ = 0;
        ++tileRow_;
    }
    return tileRow_ >= tiles_.down ? Save() : ProcessTile();
}

WriterRun::Next WriterRun::ProcessTile()
{
    const qorRect tile = tiles_.Tile(tileColumn_, tileRow_, imageRect_);
    if (!FilterTile(tile))
        return FailImage();
    if (encoder_ && tileColumn_ == tiles_.across - 1)
    {
        if (!AwaitStreamedRows())
            return FailImage();
        StreamTileRow(tile);
    }
    ++tilesDone_;
    progress_ = (imageIndex_ + 0.2 + 0.6 * tilesDone_ / tiles_.Count()) / imageCount_;
    return Next::Step;
}

bool WriterRun::FilterTile(const qorRect& tile)
{
    wxRect source;
    filter_->GetSourceRect(&source, ToWx(tile), 1);
    // The source starts on a 16-pixel column, as the tiles do.
    const int32_t shift = source.x % 16;
    source.x -= shift;
    source.width += shift;
    SetRecordOutRect(record_, tile);
    SetRecordInRect(record_, {source.x, source.y, source.width, source.height});
    record_->inLoPlane = 0;
    record_->inHiPlane = 2;
    if (callbacks_->callAdvanceState() != 0 || record_->inData == nullptr || record_->outData == nullptr)
        return false;

    const wxRect target = ToWx(tile);
    const int bytes = layout_.bytesPerSample;
    if (greyConverter_ != nullptr)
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
        if (filter_->FilterRegion(1, &source, record_->inColumnBytes, record_->inRowBytes, 0, record_->inData,
                                  &target, bytes, planes.rowBytes, int(planes.planeBytes), planes.first,
                                  filterData_.get()) != 0)
            return false;
        auto* out = static_cast<uint8_t*>(record_->outData);
        if (bytes == 2)
            AverageThreePlanes<uint16_t>(planes, tile, out, record_->outRowBytes);
        else
            AverageThreePlanes<uint8_t>(planes, tile, out, record_->outRowBytes);
    }
    else if (filter_->FilterRegion(1, &source, record_->inColumnBytes, record_->inRowBytes,
                                   record_->inPlaneBytes, record_->inData, &target, record_->outColumnBytes,
                                   record_->outRowBytes, record_->outPlaneBytes, record_->outData,
                                   filterData_.get()) != 0)
        return false;

    const RecordPlanes planes{static_cast<const uint8_t*>(record_->outData), record_->outColumnBytes,
                              record_->outRowBytes, record_->outPlaneBytes};
    const RecordPlanes alpha{static_cast<const uint8_t*>(record_->inData) +
                                 3 * int64_t(record_->inPlaneBytes) +
                                 (tile.y - source.y) * int64_t(record_->inRowBytes) +
                                 (tile.x - source.x) * int64_t(record_->inColumnBytes),
                             record_->inColumnBytes, record_->inRowBytes, record_->inPlaneBytes};
    // With one strip, the rows of the row before must be gone before this row's first tile is placed.
    if (encoder_ && tileColumn_ == 0 && !twoStrips_ && !AwaitStreamedRows())
        return false;
    // Streamed, the tile goes into its row's strip.
    qorRect placed = tile;
    if (encoder_)
        placed.y -= tileRow_ * tiles_.tileHeight;
    PlaceTile(planes, layout_.alpha ? &alpha : nullptr, layout_, placed,
              encoder_ ? StripOf(tileRow_) : outputBuffer_, layout_.RowBytes(workingCopy_.width));
    return true;
}

ImageParameters* WriterRun::CurrentEntry() const
{
    if (images_ == nullptr || imageIndex_ < 0 || size_t(imageIndex_) >= images_->size())
        return nullptr;
    return (*images_)[size_t(imageIndex_)].get();
}

bool WriterRun::FileChangedSinceCopied() const
{
    const ImageParameters* entry = CurrentEntry();
    return entry != nullptr && entry->copied && !entry->FileUnchanged();
}

ReplaceChecks WriterRun::ChecksBeforeReplace() const
{
    // Both run on the writer's thread, inside the save this run called.
    return {[this] { return overwriteChangedFile_ || !FileChangedSinceCopied(); },
            [this](imaging::ReplacementLosses losses)
            { return (!losses.owner || mayLose_.owner) && (!losses.links || mayLose_.links); }};
}

WriterRun::Next WriterRun::AskAboutChangedFile()
{
    errorState_ = FileGone() ? FileDeleted : FileChanged;
    return Next::WaitForUser;
}

bool WriterRun::FileGone() const
{
    const ImageParameters* entry = CurrentEntry();
    return entry != nullptr && !FileIdentityOf(entry->path).Exists();
}

WriterRun::Next WriterRun::Save()
{
    filterData_.reset();
    // The tiles are placed: the decoded image need not stay beside the finished one.
    if (ImageHost* host = ImageHost::Current())
        host->UnloadOwnBlock();
    if (encoder_ && !AwaitStreamedRows())
        return FailImage();
    // Another program's work in the file is not overwritten unasked: it is looked at here, before
    // the encoding, and again just before the rename. Nothing is reset: Retry writes the same
    // buffer, or commits the same encoder, as after a write-protected file.
    if (!overwriteChangedFile_ && FileChangedSinceCopied())
        return AskAboutChangedFile();
    const OutputImage output{outputBuffer_, outputBufferBytes_, workingCopy_.width, workingCopy_.height,
                             layout_};
    const SaveOutcome outcome =
        encoder_ ? CommitBatchEncoder(*encoder_)
                 : SaveBatchImage(factory_, callbacks_->getImagePath(), callbacks_->getWorkingCopyPath(),
                                  workingCopy_, output, nullptr, ChecksBeforeReplace());
    if (outcome == SaveOutcome::FileChanged)
        return AskAboutChangedFile();
    if (const std::optional<ErrorState> question = QuestionAfter(outcome))
    {
        errorState_ = *question;
        return Next::WaitForUser;
    }
    ReleaseImageState();
    if (outcome == SaveOutcome::Written || outcome == SaveOutcome::WrittenNotKnownOnDisk)
    {
        // The file is now ours: a later write replaces it without asking.
        if (ImageParameters* entry = CurrentEntry())
            entry->RecordWrite();
        if (outcome == SaveOutcome::Written || notKnownOnDiskShown_)
            return NextImage();
        notKnownOnDiskShown_ = true;
        errorState_ = NotKnownOnDisk;
        return Next::WaitForUser;
    }
    GiveUpImage(outcome);
    return Next::WaitForUser;
}

WriterRun::Next WriterRun::FailImage()
{
    const SaveOutcome cause =
        streamed_ == imaging::ImagingStatus::NoSpace ? SaveOutcome::NoSpace : SaveOutcome::EncodingFailed;
    filterData_.reset();
    ReleaseImageState();
    GiveUpImage(cause);
    return Next::WaitForUser;
}

void WriterRun::GiveUpImage(SaveOutcome cause)
{
    result_ = false;
    unwritten_.push_back(imageIndex_);
    // Nothing was put in place of the file: it is as it was, or, deleted behind our back, gone.
    if (FileGone())
        errorState_ = DeletedFileNotWritten;
    else if (cause == SaveOutcome::NoSpace)
        errorState_ = DiskFull;
    else if (cause == SaveOutcome::FileReplaced)
        errorState_ = FileReplaced;
    else if (cause == SaveOutcome::AttributesNotKept)
        errorState_ = AttributesNotKept;
    else
        errorState_ = WritingFailed;
}

void WriterRun::ReleaseImageState()
{
    // An encoder not committed leaves the file as it was; rows on their way to it arrive first.
    if (streamedRows_.valid())
        streamedRows_.wait();
    streamedRows_ = {};
    streamed_ = imaging::ImagingStatus::Ok;
    encoder_.reset();
    ownOutput_.reset();
    outputBuffer_ = nullptr;
    greyConverter_.reset();
    filter_->ResetCaches();
    filter_->SetImageSize(wxSize(0, 0));
    filter_->SetImageRect(wxRect(0, 0, 0, 0));
}

WriterRun::Next WriterRun::NextImage()
{
    overwriteChangedFile_ = false;
    mayLose_ = {};
    ++imageIndex_;
    while (imageIndex_ < imageCount_ && size_t(imageIndex_) < passedOver_.size() &&
           passedOver_[size_t(imageIndex_)])
        ++imageIndex_;
    progress_ = double(imageIndex_) / imageCount_;
    // The next Step starts the image.
    imageStarted_ = settingsApplied_ = false;
    return imageIndex_ < imageCount_ ? Next::Step : Next::Finished;
}

imaging::ReplacementLosses WriterRun::LossesAsked(ErrorState state)
{
    const bool owner = state == OwnerNotKept || state == OwnerAndLinksNotKept || state == OwnerRefused ||
                       state == OwnerRefusedAndLinksNotKept;
    const bool links =
        state == LinksNotKept || state == OwnerAndLinksNotKept || state == OwnerRefusedAndLinksNotKept;
    return {.owner = owner, .links = links};
}

WriterRun::Next WriterRun::Retry()
{
    overwriteChangedFile_ = overwriteChangedFile_ || errorState_ == FileChanged || errorState_ == FileDeleted;
    const imaging::ReplacementLosses agreed = LossesAsked(errorState_);
    mayLose_.owner = mayLose_.owner || agreed.owner;
    mayLose_.links = mayLose_.links || agreed.links;
    errorState_ = NoError;
    return Save();
}

WriterRun::Next WriterRun::Skip()
{
    filterData_.reset();
    ReleaseImageState();
    GiveUpImage(SaveOutcome::EncodingFailed);
    errorState_ = NoError;
    return NextImage();
}

WriterRun::Next WriterRun::Acknowledge()
{
    errorState_ = NoError;
    return NextImage();
}
