/*
 * Keeps a list of admitted image files, each with an empty working copy reserved beside the
 * others, and sizes one shared image buffer for them. It also fills the FilterRecord whose C
 * procedures reach the one current host through a global pointer. Admission checks the file,
 * reserves a copy and probes the head; then it grows the buffer, checks only free memory for a
 * frame it cannot prove, or queues the path while a load runs or the writer holds the buffer.
 * Queued paths and deferred growth are retried when the writer releases the buffer and at each
 * progress poll. Loads are counted under loadMutex_, and StopLoads waits on loadEnded_ for the
 * count to reach zero before anything they read is freed or moved.
 */
#include "host/ImageHost.h"

#include "engine/interface/FillMutex.h"
#include "host/AvailableMemory.h"
#include "host/FileCopy.h"
#include "host/WorkingCopyEntries.h"
#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/ImagingStatus.h"
#include "widgets/draw/BitmapHelper.h"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Guards currentHost. Construction points it at the new host; a destructor clears it only when it
// still points at that host.
std::mutex currentMutex;
ImageHost* currentHost = nullptr;

// Missing or out of reach, named beyond the system's limits, or there but no file of data: a
// folder, a FIFO, a device.
ImageLoadError FileKindError(const std::string& path)
{
    struct stat status
    {
    };
    // stat follows symbolic links, so a link to a regular file passes. Any failure other than
    // ENAMETOOLONG, such as a missing file or a denied search, maps to ImageLoadAccess.
    if (::stat(path.c_str(), &status) != 0)
        return errno == ENAMETOOLONG ? ImageLoadNameTooLong : ImageLoadAccess;
    return S_ISREG(status.st_mode) ? ImageLoadOk : ImageLoadNotAFile;
}

std::string FileNameOf(const std::string& path)
{
    // "dir/a.jpg" gives "a.jpg"; a path ending in a separator gives an empty name.
    return std::filesystem::path(path).filename().string();
}

} // namespace

ImageHost::ImageHost(const imaging::ImagingFactory* factory)
    : factory_(factory), availableMemory_(AvailableMemory)
{
    // The record starts as an empty 0 by 0 image until SelectImage sets up a real one.
    std::lock_guard lock(currentMutex);
    currentHost = this;
    InitFilterRecord({0, 0});
}

ImageHost::~ImageHost()
{
    {
        // Unregistering comes first, so AdvanceStateOfCurrent can begin no new load on this host;
        // StopLoads then waits for any load already counted.
        std::lock_guard lock(currentMutex);
        if (currentHost == this)
            currentHost = nullptr;
    }
    StopLoads();
    SetImageColourContext(std::nullopt, false);
    std::vector<std::string> copies;
    for (const std::shared_ptr<ImageParameters>& entry : imageList_)
    {
        copies.push_back(entry->workingCopyPath);
        // Each entry's flag is cleared, and every working copy goes to the folder's RemoveCopies
        // in one call.
        entry->removesWorkingCopy = false;
    }
    workingFolder_.RemoveCopies(copies);
}

ImageHost* ImageHost::Current()
{
    std::lock_guard lock(currentMutex);
    return currentHost;
}

int32_t AdvanceStateOfCurrent()
{
    ImageHost* host = nullptr;
    {
        // Counted as a load before the lock goes, so that the host cannot be destroyed under it.
        std::lock_guard lock(currentMutex);
        host = currentHost;
        if (host == nullptr)
            return 0;
        host->BeginLoad();
    }
    // Deliver runs outside currentMutex, so Current() and the registration of a host do not wait
    // for a decode.
    const int32_t result = host->Deliver();
    host->EndLoad();
    return result;
}

extern "C"
{
    uint8_t AbortProc()
    {
        // Never asks the reader to abort.
        return 0;
    }

    void ProgressProc(int32_t, int32_t) {}

    int32_t AdvanceStateProc()
    {
        return AdvanceStateOfCurrent();
    }
}

void ImageHost::InitFilterRecord(qorSize size)
{
    const auto width = static_cast<int16_t>(size.width);
    const auto height = static_cast<int16_t>(size.height);
    // The reset below zeroes the whole record, so the bigCoords pointer is carried across it.
    FilterRecordBigCoords* bigCoords = record_.bigCoords;
    record_ = FilterRecord{};
    record_.abortProc = AbortProc;
    record_.progressProc = ProgressProc;
    // Sizes go in rows first. Both are narrowed to int16_t, so only sizes that fit that type come
    // through unchanged.
    record_.imageSize = {height, width};
    record_.planes = 3;
    record_.filterRect = {0, 0, height, width};
    record_.imageMode = 1;
    record_.wholeSize = {height, width};
    record_.wantsLayout = 1;
    record_.layout = 5;
    record_.imageCase = 1;
    record_.advanceState = AdvanceStateProc;
    record_.inputRate = kUnitRate;
    record_.maskRate = kUnitRate;
    record_.colourPlanes = 3;
    record_.depth = 8;
    record_.bigCoords = bigCoords;
}

ImageLoadError ImageHost::ProbeImageFile(const std::string& path, ImageProbe& probe,
                                         const imaging::StopQuery& stop) const
{
    // The global scope picks the free function, not this member, with the host's factory, which
    // may be null.
    return ::ProbeImageFile(factory_, path, probe, stop);
}

std::string ImageHost::ReserveWorkingCopy(const std::string& path, int& error)
{
    const std::string& folder = workingFolder_.Path();
    error = workingFolder_.MakingError();
    if (folder.empty())
        return {};
    const std::string extension = std::filesystem::path(path).extension().string();
    // The process id in the name keeps two processes sharing the folder from taking the same name.
    const int pid = static_cast<int>(::getpid());
    // The counter starts at the image count; taken names are skipped, the count's value only once.
    for (int32_t attempt = -1; attempt < 100000; ++attempt)
    {
        if (attempt == imageCount_)
            continue;
        // With imageCount_ 2, the tries run 2, 0, 1, 3, 4 and so on, up to 99999.
        const int32_t counter = attempt < 0 ? imageCount_ : attempt;
        const std::string candidate = folder + "/" + std::string(kWorkingCopyPrefix) + std::to_string(pid) +
                                      "_" + std::to_string(counter) + extension;
        if (CreateEmptyFile(candidate))
            return candidate;
        error = errno;
        // Only EEXIST means a taken name and moves on; any other error ends the search with that
        // errno.
        if (error != EEXIST)
            return {};
    }
    return {};
}

ImageLoadError ImageHost::AddImageFile(const std::string& path)
{
    bool queued = false;
    // A queued admission also returns ImageLoadOk, so callers tell a real addition by a rise in
    // imageCount_.
    return Admit(path, queued);
}

ImageLoadError ImageHost::Admit(const std::string& path, bool& queued)
{
    queued = false;
    if (const ImageLoadError kind = FileKindError(path); kind != ImageLoadOk)
        return kind;
    int reservationError = 0;
    const std::string workingCopy = ReserveWorkingCopy(path, reservationError);
    // An empty folder path or a failed creation lands here. Only a no-space status becomes
    // ImageLoadNoRoomForCopy.
    if (workingCopy.empty())
        return imaging::StatusOfWriteError(reservationError) == imaging::ImagingStatus::NoSpace
                   ? ImageLoadNoRoomForCopy
                   : ImageLoadGeneral;
    // Every exit after the reservation goes through this lambda, so a refused or queued path
    // leaves no empty working copy behind.
    auto refuse = [&](ImageLoadError code)
    {
        ::unlink(workingCopy.c_str());
        return code;
    };

    ImageProbe probe;
    const ImageLoadError probed = ProbeImageFile(path, probe, [this] { return AdmissionStopAsked(); });
    if (probed != ImageLoadOk)
        return refuse(probed);
    if (probe.colourContext)
        probe.colourContext = profiles_.Share(*probe.colourContext);
    const std::optional<uint64_t> needed = NeededBufferBytes(
        probe.caption.width, probe.caption.height, probe.bytesPerChannel, probe.channels, probe.alpha);
    // NeededBufferBytes gives no value for these dimensions, and the admission ends as out of
    // memory.
    if (!needed)
        return refuse(ImageLoadOutOfMemory);
    // There are three cases. A frame within capacity touches nothing. A larger unproven frame
    // checks only free memory. A larger proven frame grows the buffer now or waits.
    if (*needed > buffer_.Capacity() && !probe.frameProven)
    {
        // A size the file may not hold reserves nothing: the load proves it first and decodes into
        // a block of its own, and the writer writes it from memory of its own.
        if (availableMemory_() < *needed)
            return refuse(ImageLoadOutOfMemory);
    }
    else if (*needed > buffer_.Capacity())
    {
        // The buffer cannot be replaced under a load or while the writer holds it.
        if (buffer_.Allocated() && (buffer_.Acquired() || LoadRunning()))
        {
            // Example: capacity 100 MB, a proven 150 MB frame, and the writer holding the buffer.
            // The path waits, its reserved copy is removed, and a later pass admits it from the
            // start with a new copy.
            queuedAdmissions_.push_back(path);
            queued = true;
            return refuse(ImageLoadOk);
        }
        if (!EnsureImageBuffer(*needed))
            return refuse(ImageLoadOutOfMemory);
    }
    imageList_.push_back(std::make_shared<ImageParameters>(path, workingCopy, *needed, std::move(probe)));
    ++imageCount_;
    ClearLeftOversBeside(path);
    return ImageLoadOk;
}

void ImageHost::ClearLeftOversBeside(const std::string& path)
{
    // Replacements write beside the file itself, not beside a link to it.
    std::error_code error;
    // canonical fails for a vanished file, and then nothing is cleared. foldersCleared_ limits the
    // clearing to once per folder for this host.
    const std::string folder = std::filesystem::canonical(path, error).parent_path().string();
    if (!error && foldersCleared_.insert(folder).second)
        imaging::FileReplacement::RemoveLeftOversIn(folder);
}

bool ImageHost::EnsureImageBuffer(uint64_t bytes)
{
    if (!buffer_.Allocated())
    {
        // The first allocation reserves without asking about free memory.
        buffer_.Reserve(bytes);
        return true;
    }
    // Only the growth must be free. Capacity 100 and bytes 150 need 50 available. Both calls in
    // this file pass bytes above the capacity.
    if (availableMemory_() < bytes - buffer_.Capacity())
        return false;
    // Readers are held off before the block in the buffer is forgotten, because Grow may move the
    // memory the record points into.
    const BufferReadersHeldOff readersHeldOff = HoldReadersOff();
    if (imageBlockInSharedBuffer_)
        ForgetImageBlock();
    return buffer_.Grow(bytes, readersHeldOff);
}

void ImageHost::UnloadOwnBlock()
{
    // The fill mutex keeps any fill from reading the block while it is freed.
    qor::thread::ScopedLock<qor::thread::Mutex> lock(FillMutex());
    // An image held in the shared buffer stays; only the host's own block is freed.
    if (imageBlock_ == nullptr || imageBlockInSharedBuffer_)
        return;
    ForgetImageBlock();
    ownBlock_ = {};
    outputBlock_ = {};
    // The record must not keep pointers into the freed blocks.
    record_.inData = record_.outData = nullptr;
}

void ImageHost::ForgetImageBlock()
{
    imageBlock_ = nullptr;
    transparencyPlane_ = nullptr;
    imageBlockInSharedBuffer_ = false;
    // Besides the block pointers, the loaded state goes too.
    ForgetLoadedImage();
}

void ImageHost::ForgetLoadedImage()
{
    imageLoaded_ = false;
    wholeImageDecoded_ = false;
    loadedRect_ = kNoArea;
}

void ImageHost::TakeImageInfo(const ImageParameters& image)
{
    const ImageProbe& probe = image.probe;
    imageFileName_ = FileNameOf(image.path);
    {
        std::lock_guard lock(captionMutex_);
        // The caption from the last load takes the place of the probe's where one exists.
        caption_ = image.loadedCaption.value_or(probe.caption);
    }
    if (std::this_thread::get_id() == ownerThread_)
        SetImageColourContext(probe.colourContext, probe.channels == 1);
}

void ImageHost::SelectImage(int32_t index)
{
    // An index out of range changes nothing.
    if (index < 0 || index >= imageCount_)
        return;
    loadAhead_.Stop(stopLoads_);
    imageLeft_ = false;
    ForgetLoadedImage();
    decodeProgress_ = 0;
    copyProgress_ = 0;
    copyPending_ = false;
    // Clearing imageLeft_ and loadFailed_ lets loads of the newly selected image run and report
    // again.
    loadFailed_ = false;
    loadGuard_ = false;
    InitFilterRecord({0, 0});
    if (size_t(index) < imageList_.size())
    {
        current_ = imageList_[size_t(index)];
        currentImagePath_ = current_->path;
        currentWorkingCopyPath_ = current_->workingCopyPath;
        TakeImageInfo(*current_);
        // An image not yet copied weights its progress toward the copy; see GetLoadProgress.
        copyPending_ = !current_->copied;
    }
}

int32_t ImageHost::CallAdvanceState()
{
    // advanceState needs the fill mutex. The procedure delivers for whatever host Current()
    // returns.
    qor::thread::ScopedLock<qor::thread::Mutex> lock(FillMutex());
    return record_.advanceState();
}

void ImageHost::GetImageInfo(std::string* fileName, double* iso, std::string* cameraModel, int32_t* width,
                             int32_t* height) const
{
    // Each out pointer may be null. The caption fields are read under captionMutex_, which the
    // load thread takes to write them.
    if (fileName != nullptr)
        *fileName = imageFileName_;
    std::lock_guard lock(captionMutex_);
    if (iso != nullptr)
        *iso = caption_.iso;
    if (cameraModel != nullptr)
        *cameraModel = caption_.cameraModel;
    if (width != nullptr)
        *width = static_cast<int32_t>(caption_.width);
    if (height != nullptr)
        *height = static_cast<int32_t>(caption_.height);
}

void ImageHost::TakeLoadedCaption(ImageParameters& entry, const ImageCaption& caption)
{
    std::lock_guard lock(captionMutex_);
    entry.loadedCaption = caption;
    caption_ = caption;
}

std::string ImageHost::GetWorkingCopyPath() const
{
    // Empty until the entry's copy has finished.
    return current_ && current_->copied ? currentWorkingCopyPath_ : std::string();
}

void ImageHost::ReleaseImageBuffer()
{
    buffer_.Release();
    ForgetLoadedImage();
    // The record must not point into a buffer the writer has handed back.
    record_.inRect = record_.outRect = record_.maskRect = {};
    record_.inLoPlane = record_.inHiPlane = record_.outLoPlane = record_.outHiPlane = 0;
    record_.inData = record_.outData = record_.maskData = nullptr;
    record_.inRowBytes = record_.outRowBytes = record_.maskRowBytes = 0;
    record_.inColumnBytes = record_.inPlaneBytes = record_.outColumnBytes = record_.outPlaneBytes = 0;
    // Growth first, so admissions retried next see the larger capacity and may go in rather than
    // queue again.
    GrowForProvenFrames();
    AdmitQueuedImages();
}

void ImageHost::TellImageCount()
{
    if (observer_ != nullptr)
        observer_->SetImageCount(imageCount_);
}

void ImageHost::AddImage(const std::string& path)
{
    const int32_t before = imageCount_;
    AddImageFile(path);
    // The observer hears only of a real addition, not of a queued or failed one.
    if (imageCount_ > before)
        TellImageCount();
}

void ImageHost::QueuePendingFailure(const std::string& path, ImageLoadError code)
{
    // The first failure's code stands alone. Any later one turns it into ImageLoadGeneral, even
    // when the codes match, unless it is ImageLoadNoImaging. Example: access then not-a-file gives
    // general.
    if (pendingPaths_.empty())
        pendingCode_ = code;
    else if (pendingCode_ != ImageLoadNoImaging)
        pendingCode_ = ImageLoadGeneral;
    pendingPaths_.push_back(path);
}

void ImageHost::ReportPendingFailures()
{
    // Start-up admits before the window exists; the report waits for it.
    if (observer_ == nullptr)
        return;
    for (size_t i = 0; i < pendingPaths_.size(); ++i)
        observer_->AddImageName(pendingPaths_[i], pendingCode_, i + 1 == pendingPaths_.size());
    pendingPaths_.clear();
    pendingCode_ = ImageLoadOk;
}

bool ImageHost::AdmissionStopAsked()
{
    // The stop is sticky: once it answers true, the query is not asked again.
    admissionStopped_ = admissionStopped_ || imaging::StopAsked(admissionStop_);
    return admissionStopped_;
}

void ImageHost::AdmitEach(const std::vector<std::string>& paths)
{
    for (const std::string& path : paths)
    {
        if (AdmissionStopAsked())
            return;
        const ImageLoadError code = AddImageFile(path);
        // A file whose reading the stop ended is no failure.
        if (code != ImageLoadOk && !admissionStopped_)
            QueuePendingFailure(path, code);
    }
    if (!admissionStopped_)
        ReportPendingFailures();
}

bool ImageHost::AddImages(const std::vector<std::string>& paths)
{
    const int32_t before = imageCount_;
    AdmitEach(paths);
    if (imageCount_ <= before)
        return false;
    TellImageCount();
    return true;
}

void ImageHost::AdmitQueuedImages()
{
    if (queuedAdmissions_.empty() || buffer_.Acquired() || LoadRunning())
        return;
    const int32_t before = imageCount_;
    std::vector<std::string> paths;
    // The swap empties the queue first, so paths queued again during this pass land in a fresh
    // list, not the one being walked.
    paths.swap(queuedAdmissions_);
    AdmitEach(paths);
    if (imageCount_ > before)
        TellImageCount();
}

void ImageHost::GrowForProvenFrames()
{
    if (provenGrowth_ == 0 || buffer_.Acquired() || LoadRunning())
        return;
    // exchange reads and zeroes the figure in one step. A growth that then fails is not retried.
    const uint64_t bytes = provenGrowth_.exchange(0);
    // Moving a large whole image into the buffer is tried before allocating one that large beside
    // it.
    if (bytes <= buffer_.Capacity() || MoveImageIntoBuffer())
        return;
    // Failing for want of memory, it leaves the buffer as it was: the images decode into blocks of
    // their own, as they did.
    EnsureImageBuffer(bytes);
}

bool ImageHost::MoveImageIntoBuffer()
{
    // Loads are stopped even when the checks below refuse the move.
    const BufferReadersHeldOff readersHeldOff = HoldReadersOff();
    if (!imageLoaded_ || !wholeImageDecoded_ || imageBlockInSharedBuffer_ || !buffer_.Allocated() ||
        imageBlock_ == nullptr || imageBlock_ != ownBlock_.first || ownBlock_.bytes <= buffer_.Capacity())
        return false;
    // The block's layout is the buffer's: the same 16-byte start, rows and planes. It stays where it
    // is, only its owner changes, so the record's pointers into it still hold.
    buffer_.TakeBlock(std::move(ownBlock_), readersHeldOff);
    ownBlock_ = {};
    imageBlockInSharedBuffer_ = true;
    // Recording the decode lets the buffer later deliver it through TakeHeldImage without decoding
    // again.
    buffer_.Hold(decodedImage_);
    return true;
}

void ImageHost::RemoveImage(int32_t index)
{
    if (index < 0 || index >= imageCount_)
        return;
    // No load may still read the entry or the buffer while it goes.
    StopLoads();
    if (size_t(index) < imageList_.size())
    {
        if (buffer_.HoldsPixelsOf(imageList_[size_t(index)]->workingCopyPath))
            buffer_.Forget();
        imageList_.erase(imageList_.begin() + index);
    }
    // max keeps the count from falling below 0.
    imageCount_ = std::max(imageCount_ - 1, 0);
    if (imageCount_ == 0)
    {
        currentImagePath_.clear();
        currentWorkingCopyPath_.clear();
        current_.reset();
        {
            std::lock_guard lock(captionMutex_);
            caption_ = {};
        }
        imageFileName_.clear();
        ForgetLoadedImage();
        InitFilterRecord({0, 0});
    }
    TellImageCount();
}

bool ImageHost::GetLoadProgress(double* progress)
{
    // The poll that finds the load over, finished or failed, is where the buffer grows for what the
    // load proved and admissions that waited go in.
    GrowForProvenFrames();
    AdmitQueuedImages();
    if (currentWorkingCopyPath_.empty() || !current_)
        return false;
    if (loadFailed_)
    {
        if (progress != nullptr)
            *progress = 1.0;
        return false;
    }
    bool running = true;
    double value;
    if (copyPending_)
    {
        const double copied = copyProgress_;
        // The copy counts for 70% and the decode for 30%. Copy 0.5 gives 0.35; a finished copy and
        // decode 0.4 give 0.82. While copyPending_ is set, the answer stays true.
        value = copied < 1 ? copied * 0.7 : 0.7 + 0.3 * decodeProgress_;
    }
    else
    {
        value = decodeProgress_;
        running = value < 1;
    }
    if (progress != nullptr)
        *progress = value;
    return running;
}

void ImageHost::BeginLoad()
{
    std::lock_guard lock(loadMutex_);
    // The first of nested loads records its thread, which StopLoads uses to avoid waiting on
    // itself.
    if (activeLoads_++ == 0)
        loadingThread_ = std::this_thread::get_id();
}

void ImageHost::EndLoad()
{
    std::lock_guard lock(loadMutex_);
    // Notified under the lock: a waiting destructor may free the condition as soon as it wakes.
    if (--activeLoads_ == 0)
        loadEnded_.notify_all();
}

bool ImageHost::LoadRunning()
{
    std::lock_guard lock(loadMutex_);
    return activeLoads_ != 0;
}

void ImageHost::StopLoads()
{
    loadAhead_.Stop(stopLoads_);
    std::unique_lock lock(loadMutex_);
    // A stop asked from inside a load on its own thread would wait for itself forever, so it
    // returns.
    if (activeLoads_ == 0 || loadingThread_ == std::this_thread::get_id())
        return;
    stopLoads_ = true;
    loadEnded_.wait(lock, [this] { return activeLoads_ == 0; });
    // Lowered after the wait, so later loads run again.
    stopLoads_ = false;
}

BufferReadersHeldOff ImageHost::HoldReadersOff()
{
    StopLoads();
    // StopLoads lowered the flag. It is raised again so that a delivery starting now loads nothing
    // into the block about to go.
    stopLoads_ = true;
    // Lowered once the returned hold has the fill mutex.
    struct LowerStop
    {
        std::atomic<bool>& stop;
        ~LowerStop() { stop = false; }
    } lowerStop{stopLoads_};
    // The returned object is built before lowerStop's destructor runs, so the flag falls only
    // after the hold exists.
    return BufferReadersHeldOff();
}

LoadControl ImageHost::Control() const
{
    // The loader gets pointers to the host's flags, so a stop raised while it runs reaches it.
    return LoadControl{&stopLoads_, eventPump_, &imageLoadingEnabled_, &imageLeft_};
}
