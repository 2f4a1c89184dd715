#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "host/tests/LoadGate.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

class LoadThreadTest : public HostTest
{
protected:
    // An image whose copy and decode take many steps, current and ready to load.
    void Open(ImageHost& host)
    {
        image_ = Tiff("large.tif", 300, 300, 16);
        ASSERT_EQ(host.AddImageFile(image_), ImageLoadOk);
        ASSERT_TRUE(host.Buffer().Allocate());
        host.SelectImage(0);
        host.EnableImageLoading(true);
        SetRecordInRect(host.Record(), {0, 0, 300, 300});
        gate_.Install(host);
    }

    std::string image_;
    LoadGate gate_;
};

TEST_F(LoadThreadTest, RemovalStopsARunningLoadAndWaitsForIt)
{
    ImageHost host(&factory_);
    Open(host);
    std::thread loader(CallAdvanceStateCallback);
    ASSERT_TRUE(gate_.WaitUntilReached());
    const std::string workingCopy = host.Images()[0]->workingCopyPath;
    host.RemoveImage(0);
    loader.join();
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_FALSE(std::filesystem::exists(workingCopy));
}

TEST_F(LoadThreadTest, StoppedCopyLeavesTheImageNotCopied)
{
    std::optional<ImageHost> host(std::in_place, &factory_);
    Open(*host);
    std::shared_ptr<ImageParameters> entry = host->Images()[0];
    std::thread loader(CallAdvanceStateCallback);
    ASSERT_TRUE(gate_.WaitUntilReached());
    // Destroyed during the load: the destructor stops it and waits before freeing anything.
    host.reset();
    loader.join();
    EXPECT_FALSE(entry->copied);
    // A load thread that comes after the host finds none.
    EXPECT_EQ(CallAdvanceStateCallback(), 0);
}

TEST_F(LoadThreadTest, HandOverDuringALoadWaitsForItToEnd)
{
    ImageHost host(&factory_);
    Open(host);
    const uint8_t* buffer = host.Buffer().Data();
    const std::string larger = Tiff("larger.tif", 400, 300, 16);

    std::thread loader(CallAdvanceStateCallback);
    ASSERT_TRUE(gate_.WaitUntilReached());
    EXPECT_EQ(host.AddImageFile(larger), ImageLoadOk);
    EXPECT_EQ(host.ImageCount(), 1);
    EXPECT_EQ(host.Buffer().Data(), buffer);
    gate_.Release();
    loader.join();
    EXPECT_TRUE(host.ImageLoaded());

    // The poll that sees the load finished admits it.
    EXPECT_FALSE(host.GetLoadProgress(nullptr));
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_GE(host.Buffer().Capacity(), 800u * 300 * 3);

    // While the writer holds the buffer it is not replaced either.
    const uint8_t* held = host.Buffer().Acquire();
    EXPECT_EQ(host.AddImageFile(Tiff("largest.tif", 500, 300, 16)), ImageLoadOk);
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_EQ(host.Buffer().Data(), held);
    host.ReleaseImageBuffer();
    EXPECT_EQ(host.ImageCount(), 3);
}

// Start-up decodes the first image while the window is built, which reads the record meanwhile:
// the record learns of the image only at the next delivery, which reads nothing again.
TEST_F(LoadThreadTest, ALoadAheadLeavesTheRecordToTheNextDelivery)
{
    ImageHost host(&factory_);
    Open(host);
    host.LoadAhead();
    ASSERT_TRUE(gate_.WaitUntilReached());
    EXPECT_TRUE(host.GetLoadProgress(nullptr));
    gate_.Release();
    ASSERT_TRUE(WaitUntil([&host] { return !host.GetLoadProgress(nullptr); }));
    EXPECT_TRUE(host.ImageLoaded());
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 0);

    EXPECT_EQ(CallAdvanceStateCallback(), 0);
    EXPECT_EQ(gate_.ReadsOnMain(), 0);
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 300);
    EXPECT_EQ(GetRecordImageSize(host.Record()).height, 300);
    EXPECT_EQ(host.Record()->depth, 16);
    EXPECT_NE(host.Record()->inData, nullptr);
}

// Whatever changes the image stops a load ahead and waits for it, as it does the window's loads.
TEST_F(LoadThreadTest, ALoadAheadEndsBeforeItsImageChangesOrGoes)
{
    struct Change
    {
        const char* name;
        std::function<void(std::optional<ImageHost>&)> make;
        int32_t smallIndex; // of the image left to load, or -1
    };
    const std::vector<Change> changes{
        {"another image selected", [](std::optional<ImageHost>& host) { host->SelectImage(1); }, 1},
        {"its image removed", [](std::optional<ImageHost>& host) { host->RemoveImage(0); }, 0},
        {"the host destroyed", [](std::optional<ImageHost>& host) { host.reset(); }, -1},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        std::optional<ImageHost> host(std::in_place, &factory_);
        Open(*host);
        ASSERT_EQ(host->AddImageFile(Tiff("small.tif", 40, 30, 8)), ImageLoadOk);
        LoadGate gate;
        gate.Install(*host);
        host->LoadAhead();
        ASSERT_TRUE(gate.WaitUntilReached());
        change.make(host);
        if (change.smallIndex < 0)
            continue;
        EXPECT_FALSE(host->ImageLoaded());
        host->SelectImage(change.smallIndex);
        SetRecordInRect(host->Record(), {0, 0, 40, 30});
        EXPECT_EQ(host->CallAdvanceState(), 0);
        EXPECT_TRUE(host->ImageLoaded());
        EXPECT_EQ(GetRecordImageSize(host->Record()).width, 40);
    }
}

// When a load ahead fails, the window's first delivery runs on the GUI thread: it must not read the
// file again there.
TEST_F(LoadThreadTest, AFailedLoadAheadIsNotReadAgainUntilSelectedAgain)
{
    const std::string truncated = Jpeg("cut.jpg", 64, 64, false);
    std::vector<uint8_t> bytes = fixtures::ReadBytes(truncated);
    bytes.resize(bytes.size() / 2);
    fixtures::WriteBytes(truncated, bytes);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(truncated), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    gate_.Install(host);
    host.LoadAhead();
    ASSERT_TRUE(gate_.WaitUntilReached());
    gate_.Release();
    ASSERT_TRUE(WaitUntil([&host] { return !host.GetLoadProgress(nullptr); }));

    SetRecordInRect(host.Record(), {0, 0, 64, 64});
    host.CallAdvanceState();
    EXPECT_EQ(gate_.ReadsOnMain(), 0);
    EXPECT_FALSE(host.ImageLoaded());
    EXPECT_FALSE(host.GetLoadProgress(nullptr));

    // Selected again, as a step back to it does, it is read again.
    host.SelectImage(0);
    host.CallAdvanceState();
    EXPECT_GT(gate_.ReadsOnMain(), 0);
    EXPECT_FALSE(host.ImageLoaded());
}
