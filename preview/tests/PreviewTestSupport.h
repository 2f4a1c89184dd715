/*
 * Test doubles for the preview's tests. FakeImage fills a padded planar buffer with samples
 * computed from their coordinates and puts a static Advance callback in its FilterRecord. Code
 * that asks the record for an input or mask area then gets pointers into that buffer, and the
 * image logs each area and the thread that asked. FakeBlock, RecordingLink and RecordingFilter
 * replace computation, link notification and the filter protocol with counters and logs that tests
 * inspect. CompletionSink takes the manager's completion events from the toolkit's pending-event
 * queue and can pass each one back to the manager.
 */
#pragma once

// Stand-ins for the preview's tests: a record served from a synthetic planar image, a filter that
// records what it is asked, a plain block, and an owner that collects completion events.

#include "engine/interface/FilterRecord.h"
#include "preview/FilterData.h"
#include "preview/FilterObject.h"
#include "preview/FilterThreadManager.h"
#include "preview/JobCompletion.h"
#include "preview/PreviewBuffer.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewBufferPS.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <thread>
#include <vector>
#include <wx/app.h>
#include <wx/event.h>
#include <wx/init.h>

// The toolkit's base for events, once for the whole test program.
class ToolkitEnvironment : public ::testing::Environment
{
public:
    // A failed initialisation is a fatal failure of the environment's setup; TearDown undoes the
    // initialisation once all tests have run.
    void SetUp() override { ASSERT_TRUE(wxInitialize()); }
    void TearDown() override { wxUninitialize(); }
};

// A test image of planes × 16-bit or 8-bit samples at full resolution, delivered through a
// FilterRecord the way the host does: planar, with the strides of a block of whole rows.
class FakeImage
{
public:
    // Each row is rounded up to a multiple of 16 bytes: width 100 at 1 byte gives 115 & ~15 = 112,
    // and at 2 bytes gives 215 & ~15 = 208. Transparency adds one plane after the colour planes,
    // and data_ holds planes_ whole planes of rowBytes_ × height each. The width is not stored, so
    // Get and Set do not check x.
    FakeImage(int width, int height, int colourPlanes, int bytes, bool transparency = false)
        : height_(height), colourPlanes_(colourPlanes), bytes_(bytes),
          planes_(colourPlanes + (transparency ? 1 : 0)), rowBytes_((width * bytes + 15) & ~15),
          data_(size_t(rowBytes_) * height * planes_)
    {
        // Every plane, including transparency, gets Pattern, so a test can recompute any delivered
        // sample from its coordinates alone.
        for (int p = 0; p < planes_; ++p)
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                    Set(x, y, p, Pattern(x, y, p));
        // Sizes are given height first and are cast to int16_t, which limits the image to 32767 in
        // each direction; filterRect covers the whole image.
        record_.imageSize = record_.wholeSize = {int16_t(height), int16_t(width)};
        record_.filterRect = {0, 0, int16_t(height), int16_t(width)};
        record_.colourPlanes = int16_t(colourPlanes);
        record_.planes = int16_t(planes_);
        record_.hasTransparency = transparency ? 1 : 0;
        // imageCase and imageMode are chosen only from transparency, the colour plane count and
        // the sample depth.
        record_.imageCase = transparency ? 4 : 1;
        record_.depth = bytes * 8;
        record_.imageMode = int16_t(colourPlanes == 1 ? (bytes == 2 ? 10 : 1) : (bytes == 2 ? 11 : 3));
        record_.wantsLayout = 1;
        // Advance takes no arguments, so it reaches the image through active. Constructing another
        // FakeImage redirects it, and destroying any image clears it.
        record_.advanceState = &FakeImage::Advance;
        active = this;
    }
    ~FakeImage() { active = nullptr; }

    // Reducing the result modulo maximum + 1 keeps every sample within 0..255 for 8-bit images and
    // 0..65535 for 16-bit ones.
    uint32_t Pattern(int x, int y, int p) const
    {
        const uint32_t maximum = bytes_ == 2 ? 65535 : 255;
        return (uint32_t(x) * 2654435761u ^ uint32_t(y + 1) * 40503u ^ uint32_t(p + 7) * 9176u) %
               (maximum + 1);
    }
    uint32_t Get(int x, int y, int p) const
    {
        // The offset is the plane's start, plus the row's start, plus x samples. 16-bit samples go
        // through memcpy, so an unaligned address is never read as a word, and the value keeps
        // host byte order.
        const uint8_t* at =
            data_.data() + size_t(p) * rowBytes_ * height_ + size_t(y) * rowBytes_ + size_t(x) * bytes_;
        if (bytes_ == 1)
            return *at;
        uint16_t word;
        std::memcpy(&word, at, 2);
        return word;
    }
    void Set(int x, int y, int p, uint32_t value)
    {
        uint8_t* at =
            data_.data() + size_t(p) * rowBytes_ * height_ + size_t(y) * rowBytes_ + size_t(x) * bytes_;
        if (bytes_ == 1)
            *at = uint8_t(value);
        else
        {
            const auto word = uint16_t(value);
            std::memcpy(at, &word, 2);
        }
    }

    // The pointer stays valid for the image's lifetime and is the one Advance fills in.
    FilterRecord* Record() { return &record_; }
    // Every requested input (or, when it is empty, mask) area, in order, and the thread that asked.
    std::vector<qorRect> requests;
    std::vector<std::thread::id> requestThreads;
    // When false, Advance still logs the request but leaves inData and maskData null, like a host
    // that delivers nothing.
    bool deliver = true;

    // Declared inline static so every file that includes this header shares one pointer.
    static inline FakeImage* active = nullptr;

private:
    static int32_t Advance()
    {
        FakeImage& image = *active;
        FilterRecord& r = image.record_;
        // A non-empty inRect (right > left) marks an input request; otherwise the mask area is
        // served. The log stores left, top, width and height.
        const Rect16& area = r.inRect.right > r.inRect.left ? r.inRect : r.maskRect;
        image.requests.push_back({area.left, area.top, area.right - area.left, area.bottom - area.top});
        image.requestThreads.push_back(std::this_thread::get_id());
        // Both pointers are cleared first, so neither a refused request nor a mask request leaves
        // an earlier input pointer behind.
        r.inData = r.maskData = nullptr;
        if (!image.deliver)
            return 0;
        const size_t planeBytes = size_t(image.rowBytes_) * image.height_;
        uint8_t* corner =
            image.data_.data() + size_t(area.top) * image.rowBytes_ + size_t(area.left) * image.bytes_;
        // When inLoPlane and inHiPlane both equal the colour plane count, only the transparency
        // plane is asked for. For 3 colour planes at 100×60 and 8 bits, planeBytes is 112 × 60 =
        // 6720, so inData starts 3 × 6720 = 20160 bytes past the corner.
        const bool transparencyAlone =
            r.inLoPlane == image.colourPlanes_ && r.inHiPlane == image.colourPlanes_;
        if (r.inRect.right > r.inRect.left)
            r.inData = corner + (transparencyAlone ? image.colourPlanes_ * planeBytes : 0);
        else
        {
            // A mask request gets the corner in the first plane, with the same row stride as the
            // input.
            r.maskData = corner;
            r.maskRowBytes = image.rowBytes_;
        }
        // These strides are set for mask requests too. Planes lie back to back, so the plane
        // stride is exactly one plane's bytes.
        r.inColumnBytes = image.bytes_;
        r.inRowBytes = image.rowBytes_;
        r.inPlaneBytes = int32_t(planeBytes);
        return 0;
    }

    int height_, colourPlanes_, bytes_, planes_, rowBytes_;
    std::vector<uint8_t> data_;
    // Value-initialised, so every record field the constructor leaves untouched is zero.
    FilterRecord record_{};
};

// A block of the image's own whose computation the test decides.
class FakeBlock : public PreviewBuffer
{
public:
    // The cost is stored in the inherited cost_, so the test decides how expensive the block
    // looks.
    FakeBlock(const wxRect& rect, int scale, int mode, int cost = 1) : PreviewBuffer(rect, scale, 0, mode)
    {
        cost_ = cost;
    }
    // Each call is counted, storage is allocated so Pixels() has memory to write, and the result
    // is whatever the test set in succeed.
    bool ComputePixels() override
    {
        ++computations;
        AllocateStorage();
        return succeed;
    }
    // Both are empty, so only ComputePixels shapes the outcome of a computation.
    void PrepareCompute() override {}
    void UpdateCost() override {}
    using PreviewBuffer::Pixels;
    using PreviewBuffer::PlaneStride;
    using PreviewBuffer::RowStride;

    // Atomic so a count made on a worker thread can be read on the test thread.
    std::atomic<int> computations{0};
    bool succeed = true;
};

// A link that records what it hears and lets go when the block goes away.
class RecordingLink : public PreviewBufferLink
{
public:
    // Every change is logged. On GoingAway the link releases itself, so the buffer no longer holds
    // it.
    void OnBufferChanged(PreviewBuffer* buffer, BufferChange change) override
    {
        changes.push_back(change);
        if (change == BufferChange::GoingAway)
            buffer->Release(this);
    }
    std::vector<BufferChange> changes;
};

// Inverts its source into the block; records the protocol calls; can hold a run until released.
class RecordingFilter : public FilterObjectPreview
{
public:
    RecordingFilter(wxSize size, int mode) : FilterObjectPreview(0, size, wxRect(-1, -1, -1, -1), mode) {}

    // Does nothing and reports success; this double does its work in RunFilter.
    int FilterRegion(int, const wxRect*, int, int, int, const void*, const wxRect*, int, int, int, void*,
                     FilterData*) override
    {
        return 0;
    }
    // Counts the run and remembers its thread, then blocks while hold is set, so a test can keep a
    // run in progress. It then fetches source and target pointers for the block's rect and scale,
    // and returns 1 if either fetch fails.
    int RunFilter(PreviewBufferFiltered* buffer, FilterData*) override
    {
        ++runs;
        lastThread = std::this_thread::get_id();
        WaitUntil([this] { return !hold; });
        void* source = nullptr;
        void* target = nullptr;
        int sourcePixel, sourceRow, sourcePlane, pixel, row, plane;
        if (!buffer->GetSourceBuffer()->GetRegion(buffer->GetRect(), buffer->GetScale(), &source,
                                                  &sourcePixel, &sourceRow, &sourcePlane, true) ||
            !buffer->GetPixelPointer(buffer->GetRect(), buffer->GetScale(), &target, &pixel, &row, &plane,
                                     true))
            return 1;
        // The loops use the scaled rect because both pointers address scaled pixels. Each byte of
        // each sample is inverted bitwise, so 8-bit 10 becomes 245.
        const wxRect area = buffer->GetScaledRect();
        const int bytes = buffer->GetBytesPerChannel(true);
        for (int k = 0; k < buffer->GetChannels(true); ++k)
            for (int y = 0; y < area.height; ++y)
                for (int x = 0; x < area.width; ++x)
                    for (int b = 0; b < bytes; ++b)
                        static_cast<uint8_t*>(target)[k * plane + y * row + x * pixel + b] =
                            uint8_t(~static_cast<const uint8_t*>(
                                source)[k * sourcePlane + y * sourceRow + x * sourcePixel + b]);
        // The test picks the run's outcome through result.
        return result;
    }
    int GetCost(FilterData*) override { return cost; }
    FilterData* CreateFilterData(int scale) override { return new FilterData(scale); }
    // Counts every call. Without a request function it gives the base class's answer; otherwise
    // the test's function fills the outputs and chooses the return value.
    int GetPrepareRequest(int scale, bool flag, wxRect** regions, int* regionScale, int* count,
                          bool* blockwise) override
    {
        ++requests;
        if (!request)
            return FilterObjectPreview::GetPrepareRequest(scale, flag, regions, regionScale, count,
                                                          blockwise);
        return request(regions, regionScale, count, blockwise);
    }
    // Logs each source and the thread of the latest call, and always succeeds.
    int PrepareSource(PreviewBuffer* source, int) override
    {
        preparedSources.push_back(source);
        prepareThread = std::this_thread::get_id();
        return 0;
    }
    int PrepareRegions(PreviewBufferPS** buffers, int count, int, bool) override
    {
        // Only the array pointer and count are kept, not the array's contents, so a test can
        // inspect the entries only while the caller's array still exists.
        regionCalls.push_back({buffers, count});
        return 0;
    }
    int PrepareBlock(PreviewBufferPS* block, int, int total, int index, bool* finished) override
    {
        blocks.push_back({block->GetRect(), total, index});
        // While unfinishedRounds is positive, the last block of a round (index == total − 1)
        // reports unfinished. With unfinishedRounds = 2, two rounds end unfinished before one is
        // left as the caller set it.
        if (unfinishedRounds > 0 && index == total - 1)
        {
            --unfinishedRounds;
            *finished = false;
        }
        return 0;
    }

    struct Block
    {
        wxRect rect;
        int total, index;
    };
    // These are atomic because RunFilter writes them on the calling thread while the test may read
    // them, or, for hold, release the run.
    std::atomic<int> runs{0};
    std::atomic<bool> hold{false};
    std::atomic<std::thread::id> lastThread, prepareThread;
    int result = 0;
    int cost = 0;
    int requests = 0;
    int unfinishedRounds = 0;
    std::function<int(wxRect**, int*, int*, bool*)> request;
    std::vector<PreviewBuffer*> preparedSources;
    std::vector<std::pair<PreviewBufferPS**, int>> regionCalls;
    std::vector<Block> blocks;
};

// The owner of a manager: collects its completions and hands them back on request.
class CompletionSink : public wxEvtHandler
{
public:
    // No id is given, so every wxEVT_COMMAND_ENTER event reaching this handler counts as a
    // completion.
    CompletionSink() { Bind(wxEVT_COMMAND_ENTER, &CompletionSink::OnNotify, this); }

    struct Completion
    {
        PreviewBuffer* buffer;
        long serial;
    };
    // Handles what has been posted so far; with a manager, every completion goes back to it.
    std::vector<Completion> Pump(FilterThreadManager* manager = nullptr, bool keepRunning = true)
    {
        // Pending events are processed first, so completions already posted land in received_. The
        // swap empties received_, so each completion is returned once.
        HandlePosted();
        std::vector<Completion> done;
        done.swap(received_);
        // Completions go back to the manager in the order they were received, each with the same
        // keepRunning.
        if (manager != nullptr)
            for (const Completion& c : done)
                manager->OnJobDone(c.buffer, keepRunning, c.serial);
        return done;
    }
    // Waits until the worker has posted at least one completion.
    std::vector<Completion> WaitAndPump(FilterThreadManager* manager = nullptr, bool keepRunning = true)
    {
        // Each poll processes posted events before checking. If nothing arrives, the expectation
        // fails but Pump still runs and may return an empty list.
        EXPECT_TRUE(WaitUntil(
            [this]
            {
                HandlePosted();
                return !received_.empty();
            }))
            << "no completion came";
        return Pump(manager, keepRunning);
    }

private:
    // Through the application, which asks only handlers that have events waiting.
    static void HandlePosted() { wxAppConsole::GetInstance()->ProcessPendingEvents(); }
    void OnNotify(wxCommandEvent& event)
    {
        // The buffer and serial are read from the event by CompletedBuffer and CompletedJobSerial.
        received_.push_back({CompletedBuffer(event), CompletedJobSerial(event)});
    }
    std::vector<Completion> received_;
};
