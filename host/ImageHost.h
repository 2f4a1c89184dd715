#pragma once

#include "engine/interface/FilterRecord.h"
#include "host/FileCopy.h"
#include "host/ImageLoadError.h"
#include "host/ImageParameters.h"
#include "host/ImageProbe.h"
#include "host/LoadAheadThread.h"
#include "host/LoadControl.h"
#include "host/PlaneBuffer.h"
#include "host/SharedImageBuffer.h"
#include "host/SharedProfiles.h"
#include "host/WorkingCopyFolder.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/ImagingStatus.h"
#include "platform/imaging/StopQuery.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

// What the host tells the main window about the image list.
class ImageListObserver
{
public:
    virtual ~ImageListObserver() = default;
    virtual void SetImageCount(int32_t count) = 0;
    // One failed admission; last marks the end of a combined report.
    virtual void AddImageName(const std::string& path, int32_t code, bool last) = 0;
};

// The open images, their working copies, the shared image buffer and the FilterRecord readers
// take pixels through. One exists at a time; the record's C procedures and the host callbacks
// reach it through Current(). All operations run on the GUI thread except advanceState, which
// the image-loading thread and the preview's worker call too, always holding FillMutex(). While the
// writer runs (the window takes no input then), its thread makes the calls the writer needs.
class ImageHost
{
public:
    // The factory may be null: every admission then reports ImageLoadNoImaging.
    explicit ImageHost(const imaging::ImagingFactory* factory);
    // Stops a running load and waits for it before anything is freed.
    ~ImageHost();
    ImageHost(const ImageHost&) = delete;
    ImageHost& operator=(const ImageHost&) = delete;

    static ImageHost* Current();

    // Start-up, once the buffer is allocated: decodes the current image on a thread of its own at
    // the lowest priority while the window is built. The record learns of it at the next delivery;
    // a load the window starts meanwhile waits for this one and finds the image in.
    void LoadAhead();
    void InitFilterRecord(qorSize size);
    FilterRecord* Record() { return &record_; }

    ImageLoadError ProbeImageFile(const std::string& path, ImageProbe& probe,
                                  const imaging::StopQuery& stop = {}) const;
    ImageLoadError AddImageFile(const std::string& path);
    bool EnsureImageBuffer(uint64_t bytes);
    // Takes the image's size, caption and colour context from its admission, the caption from its
    // last load where that found more of its metadata (see ImageParameters). The display's colour
    // context follows the image only on the thread that made the host: the writer's images never
    // change what the window paints with.
    void TakeImageInfo(const ImageParameters& image);

    // The record's delivery; see AdvanceStateProc.
    int32_t AdvanceState();

    // The host-callback operations.
    void SelectImage(int32_t index);
    int32_t CallAdvanceState();
    void GetImageInfo(std::string* fileName, double* iso, std::string* cameraModel, int32_t* width,
                      int32_t* height) const;
    std::string GetImagePath() const { return currentImagePath_; }
    std::string GetWorkingCopyPath() const;
    // The writer hands the shared image buffer back: admissions that waited for it go in.
    void ReleaseImageBuffer();
    void AddImage(const std::string& path);
    bool AddImages(const std::vector<std::string>& paths);
    void RemoveImage(int32_t index);
    void EnableImageLoading(bool enable) { imageLoadingEnabled_ = enable; }
    // The user steps away from the current image: a load of it under way stops at its next step,
    // without waiting for it, and is no failure. Selecting an image lets loads run again.
    void StopCurrentLoad() { imageLeft_ = true; }
    // True while the current image's load runs or waits to run; false once it is in, or once its
    // load failed.
    bool GetLoadProgress(double* progress);

    // Admissions that had to wait for a load or for the writer's hold on the buffer.
    void AdmitQueuedImages();
    // The buffer grows, as an admission would have grown it, for a frame that the admission could
    // not prove and its load since has: once no load runs and the writer does not hold the buffer.
    // The image decoded whole into a block of its own becomes the buffer, held as one decoded there.
    void GrowForProvenFrames();
    // Asked during the admissions, inside the reading of each file's head and between files: once it
    // answers true, the admission under way ends there and no later one admits anything, and what
    // they did not admit is reported nowhere, as the program is ending. Nothing by default.
    void SetAdmissionStop(imaging::StopQuery stop) { admissionStop_ = std::move(stop); }
    bool AdmissionStopped() const { return admissionStopped_; }
    // Tells the observer the failed admissions as one report; without an observer they wait.
    void ReportPendingFailures();
    // Frees the decoded image when it lies in the host's own block, so that the writer's save
    // does not hold it beside the finished image; the next delivery loads it again.
    void UnloadOwnBlock();
    // Delivers the current image from the shared image buffer when it holds the image's whole
    // decoded pixels and the working copy is unchanged since: the writer reads them there instead
    // of decoding the file again. False when they are not there; the next delivery decodes.
    bool TakeHeldImage();
    // The shared image buffer is about to be written over: the pixels it holds are no longer an
    // image, and a block delivered from it is unloaded.
    void ForgetHeldImage();

    void SetObserver(ImageListObserver* observer) { observer_ = observer; }
    // Called between the steps of a long copy or decode; nothing by default. No load yields to the
    // toolkit's events: the window loads on its loading thread.
    void SetEventPump(std::function<void()> pump) { eventPump_ = std::move(pump); }
    // Available memory before the buffer grows; by default the system's figure.
    void SetAvailableMemory(std::function<uint64_t()> available) { availableMemory_ = std::move(available); }
    // The free space a working copy is measured against; the file system's own by default.
    void SetFreeSpaceQuery(FreeSpaceQuery freeSpace) { freeSpace_ = std::move(freeSpace); }

    int32_t ImageCount() const { return imageCount_; }
    const ImageParametersList& Images() const { return imageList_; }
    SharedImageBuffer& Buffer() { return buffer_; }
    const SharedImageBuffer& Buffer() const { return buffer_; }
    bool ImageLoaded() const { return imageLoaded_; }
    // Loads are asked to stop: a removal or the destruction waits for the running one, or the shared
    // buffer is about to be replaced and waits for the fills as well.
    bool LoadStopRequested() const { return stopLoads_; }
    bool WholeImageDecoded() const { return wholeImageDecoded_; }

private:
    friend int32_t AdvanceStateOfCurrent();

    struct Area
    {
        int32_t x, y, width, height;
        bool operator==(const Area&) const = default;
        bool Empty() const { return width <= 0 || height <= 0; }
    };
    static constexpr Area kNoArea{-1, -1, 0, 0};

    ImageLoadError Admit(const std::string& path, bool& queued);
    // Admits each path in order and reports the failures; a stop ends it there, reporting nothing.
    void AdmitEach(const std::vector<std::string>& paths);
    // Asks the admission's stop, and once it answered true answers true from then on.
    bool AdmissionStopAsked();
    // An empty working copy for the file, or none with the errno value of what failed (0: unknown).
    std::string ReserveWorkingCopy(const std::string& path, int& error);
    void QueuePendingFailure(const std::string& path, ImageLoadError code);
    // Removes what a write killed before it finished left beside the image, once a folder.
    void ClearLeftOversBeside(const std::string& path);
    void TellImageCount();

    void BeginLoad();
    void EndLoad();
    bool LoadRunning();
    // Asks a running load to stop and waits for it, unless it runs below us on this thread.
    void StopLoads();
    // What the shared buffer's memory may be replaced under (see SharedImageBuffer): the loads are
    // stopped, and the stop stands until the fill mutex is taken, so that a delivery starting
    // meanwhile loads nothing into the block about to go and a fill under way ends first.
    BufferReadersHeldOff HoldReadersOff();

    int32_t Deliver();
    void LoadStep(const Area& request, bool force);
    // Fills `caption` from the decoder's metadata on success.
    imaging::ImagingStatus Decode(const std::string& path, const Area& request, ImageCaption& caption);
    void TakeLoadedCaption(ImageParameters& entry, const ImageCaption& caption);
    bool ChooseImageBlock(int32_t width, int32_t height, int32_t planes, const Area& request, Area& area);
    // The image block at the start of the shared buffer, with the strides of an image this wide.
    void UseSharedBlock(int32_t width, int32_t height);
    void ForgetImageBlock();
    // Nothing counts as loaded: the next delivery decodes again.
    void ForgetLoadedImage();
    // A whole image decoded into a block of its own, larger than the buffer, becomes the buffer
    // rather than lie beside a grown one; false where none does.
    bool MoveImageIntoBuffer();
    void DeliverUnloaded(const Area& in, const Area& mask);
    void DeliverOutput(const Area& out);
    LoadControl Control() const;

    const imaging::ImagingFactory* factory_;
    WorkingCopyFolder workingFolder_; // outlives the entries, whose copies lie in it
    ImageParametersList imageList_;
    int32_t imageCount_ = 0;
    SharedProfiles profiles_; // of the entries' probes

    SharedImageBuffer buffer_;
    std::atomic<bool> imageLoadingEnabled_{false};

    std::string currentImagePath_;
    std::string currentWorkingCopyPath_;
    std::shared_ptr<ImageParameters> current_;
    std::atomic<bool> copyPending_{false};
    bool loadGuard_ = false;
    std::atomic<double> copyProgress_{0};
    std::atomic<double> decodeProgress_{0};
    std::atomic<bool> loadFailed_{false}; // the current image's last load ended without it
    std::atomic<bool> imageLeft_{false};  // see StopCurrentLoad

    bool imageLoaded_ = false;
    qorSize loadedSize_{}; // upright, of the image the block holds while it is loaded
    bool wholeImageDecoded_ = false;
    Area loadedRect_ = kNoArea;
    int32_t bytesPerSample_ = 1;
    int32_t colourPlaneCount_ = 3;
    uint8_t* imageBlock_ = nullptr;
    PlaneBuffer ownBlock_;                      // the image block when it is not the shared buffer
    SharedImageBuffer::HeldImage decodedImage_; // the last whole decode's, for the buffer to hold
    bool imageBlockInSharedBuffer_ = false;
    uint8_t* transparencyPlane_ = nullptr;
    int32_t imageRowBytes_ = 0;
    int64_t imagePlaneBytes_ = 0;
    PlaneBuffer outputBlock_;

    std::string imageFileName_;
    // The load sets the caption on its thread while the window may read it.
    mutable std::mutex captionMutex_;
    ImageCaption caption_;

    std::vector<std::string> pendingPaths_;
    ImageLoadError pendingCode_ = ImageLoadOk;
    std::vector<std::string> queuedAdmissions_;
    // Bytes a frame that only its load proved needs of the buffer, beyond its capacity; 0 for none.
    std::atomic<uint64_t> provenGrowth_{0};
    std::set<std::string> foldersCleared_; // of files a killed write left, once a run
    imaging::StopQuery admissionStop_;
    bool admissionStopped_ = false;

    FilterRecord record_{};
    ImageListObserver* observer_ = nullptr;
    std::function<void()> eventPump_;
    std::function<uint64_t()> availableMemory_;
    FreeSpaceQuery freeSpace_ = FreeSpaceOf;
    std::thread::id ownerThread_ = std::this_thread::get_id();

    std::mutex loadMutex_;
    std::condition_variable loadEnded_;
    int activeLoads_ = 0;
    std::thread::id loadingThread_;
    std::atomic<bool> stopLoads_{false};
    LoadAheadThread loadAhead_;
};

// The record's procedures.
extern "C"
{
    uint8_t AbortProc();
    void ProgressProc(int32_t done, int32_t total);
    // Delivers the requested areas of the current host's record; 0 without a host.
    int32_t AdvanceStateProc();
}
