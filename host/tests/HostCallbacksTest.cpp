/*
 * Drives an ImageHost through the flat callback table from MakeHostCallbacks while a
 * RecordingObserver records what the host reports back. The callbacks take no host argument and
 * act on whichever ImageHost currently exists, as the second test shows by replacing the host
 * after the table was made. The first test walks one image through selection, info queries,
 * loading, the shared buffer's acquire and release, and removal. The second checks which paths and
 * codes the observer is told about when a batch of files partly or wholly fails.
 */
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"

namespace
{

// Keeps every report in call order so tests can compare whole sequences at once.
struct RecordingObserver : ImageListObserver
{
    void SetImageCount(int32_t count) override { counts.push_back(count); }
    void AddImageName(const std::string& path, int32_t code, bool last) override
    {
        // The tests treat each AddImageName call as one failed file; last is true only on the
        // final report of a batch, e.g. {deflate, false} then {missing, true}.
        failures.push_back({path, code, last});
    }
    struct Failure
    {
        std::string path;
        int32_t code;
        bool last;
        // The defaulted comparison lets vectors of failures be checked with a single EXPECT_EQ.
        bool operator==(const Failure&) const = default;
    };
    std::vector<int32_t> counts;
    std::vector<Failure> failures;
};

} // namespace

TEST_F(HostTest, CallbacksSelectInspectAndRemoveImages)
{
    ImageHost host(&factory_);
    RecordingObserver observer;
    host.SetObserver(&observer);
    const HostCallbacks callbacks = MakeHostCallbacks();
    const std::string path = Jpeg("photo.jpg", 24, 18);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    // The shared buffer must be allocated before the callbacks that load into it or hand it out.
    ASSERT_TRUE(host.Buffer().Allocate());

    // An index at the count changes nothing, not even the record.
    host.Record()->planes = 42;
    // With one image, index 1 equals the count; planes set to 42 just above shows the record was
    // not rewritten.
    callbacks.selectImage(1);
    EXPECT_EQ(host.Record()->planes, 42);
    EXPECT_STREQ(callbacks.getImagePath(), "");

    // Selecting a valid index rewrites the record, so planes goes from 42 to the image's 3.
    callbacks.selectImage(0);
    EXPECT_EQ(host.Record()->planes, 3);
    EXPECT_EQ(callbacks.getImagePath(), path);
    const char* name = nullptr;
    const char* model = nullptr;
    double iso = 0;
    int32_t width = 0, height = 0;
    // The name comes back without its directory; model and ISO come from the metadata the Jpeg
    // helper adds by default.
    callbacks.getImageInfo(&name, &iso, &model, &width, &height);
    EXPECT_STREQ(name, "photo.jpg");
    EXPECT_STREQ(model, "Lumora Test Camera");
    EXPECT_EQ(iso, 400);
    EXPECT_EQ(width, 24);
    EXPECT_EQ(height, 18);

    // The working copy is named only once it holds the image.
    EXPECT_STREQ(callbacks.getWorkingCopyPath(), "");
    // -1 makes any write visible; before the load runs, getLoadProgress answers true with 0.
    double progress = -1;
    EXPECT_TRUE(callbacks.getLoadProgress(&progress));
    EXPECT_EQ(progress, 0);
    callbacks.enableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, 24, 18});
    // Once callAdvanceState has loaded the image, getLoadProgress answers false with progress 1.0.
    EXPECT_EQ(callbacks.callAdvanceState(), 0);
    EXPECT_EQ(callbacks.getWorkingCopyPath(), host.Images()[0]->workingCopyPath);
    EXPECT_FALSE(callbacks.getLoadProgress(&progress));
    EXPECT_EQ(progress, 1.0);

    // Acquired, the shared buffer is the caller's: loads decode elsewhere.
    const uint8_t* buffer = callbacks.acquireImageBuffer();
    EXPECT_EQ(buffer, host.Buffer().Data());
    callbacks.selectImage(0);
    SetRecordInRect(host.Record(), {0, 0, 24, 18});
    callbacks.callAdvanceState();
    EXPECT_TRUE(host.ImageLoaded());
    // After a load made while the buffer is acquired, inData must point outside [buffer, buffer +
    // Capacity).
    const auto* in = static_cast<const uint8_t*>(host.Record()->inData);
    EXPECT_TRUE(in < buffer || in >= buffer + host.Buffer().Capacity());
    // Releasing the buffer also drops the loaded image, leaving inData null.
    callbacks.releaseImageBuffer();
    EXPECT_EQ(host.Record()->inData, nullptr);
    EXPECT_FALSE(host.ImageLoaded());

    // Removing the only image empties the record's size and path, and getLoadProgress answers
    // false even with a null output.
    callbacks.removeImage(0);
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 0);
    EXPECT_EQ(GetRecordImageSize(host.Record()).height, 0);
    EXPECT_STREQ(callbacks.getImagePath(), "");
    EXPECT_FALSE(callbacks.getLoadProgress(nullptr));
    // Only the removal reported a count; the earlier AddImageFile reported none.
    EXPECT_EQ(observer.counts, (std::vector<int32_t>{0}));
}

TEST_F(HostTest, AddImagesReportsFailuresWithOneCode)
{
    const std::string good = Jpeg("good.jpg");
    const std::string deflate = Tiff("deflate.tif", 16, 12, 8, 8);
    const std::string rgba = RgbaPng("alpha.png");
    const std::string missing = scratch_.File("missing.jpg");
    std::optional<ImageHost> host(std::in_place, &factory_);
    RecordingObserver observer;
    host->SetObserver(&observer);
    const HostCallbacks callbacks = MakeHostCallbacks();

    const char* mixed[] = {deflate.c_str(), good.c_str(), missing.c_str()};
    // One good file is enough for true; the TIFF and the missing file are both reported with code
    // 1, and the count is reported once, as 1.
    EXPECT_TRUE(callbacks.addImages(mixed, 3));
    using Failure = RecordingObserver::Failure;
    EXPECT_EQ(observer.failures, (std::vector<Failure>{{deflate, 1, false}, {missing, 1, true}}));
    EXPECT_EQ(observer.counts, (std::vector<int32_t>{1}));

    observer.failures.clear();
    const char* refused[] = {rgba.c_str()};
    // A batch with no usable file answers false; this file is reported with code 7.
    EXPECT_FALSE(callbacks.addImages(refused, 1));
    EXPECT_EQ(observer.failures, (std::vector<Failure>{{rgba, 7, true}}));

    // Without the imaging component the pending code stays 6 whatever follows.
    host.reset();
    // The new host has no factory, so even the good file fails, with code 6.
    host.emplace(nullptr);
    host->SetObserver(&observer);
    observer.failures.clear();
    const char* twice[] = {good.c_str(), missing.c_str()};
    EXPECT_FALSE(callbacks.addImages(twice, 2));
    EXPECT_EQ(observer.failures, (std::vector<Failure>{{good, 6, false}, {missing, 6, true}}));

    // A missing file added singly leaves the count at 0.
    callbacks.addImage(missing.c_str());
    EXPECT_EQ(host->ImageCount(), 0);
}
