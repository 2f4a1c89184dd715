#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <filesystem>
#include <thread>

namespace
{

// Holds the first load that reaches the event pump until released, or until something asks the
// load to stop, so that the tests can act while a load is under way on the loading thread.
class LoadGate
{
public:
    void Install(ImageHost& host)
    {
        host.SetEventPump(
            [this, &host]
            {
                if (std::this_thread::get_id() == mainThread_ || held_.exchange(true))
                    return;
                reached_ = true;
                WaitUntil([this, &host] { return released_ || host.LoadStopRequested(); });
            });
    }
    bool WaitUntilReached() const
    {
        return WaitUntil([this] { return reached_.load(); });
    }
    void Release() { released_ = true; }

private:
    std::thread::id mainThread_ = std::this_thread::get_id();
    std::atomic<bool> held_{false}, reached_{false}, released_{false};
};

} // namespace

class LoadThreadTest : public HostTest
{
protected:
    // An image whose copy and decode take many steps, current and ready to load.
    void Open(ImageHost& host)
    {
        image_ = Tiff("large.tif", 300, 300, 16);
        ASSERT_EQ(host.AddImageFile(image_), ImageLoadOk);
        ASSERT_TRUE(host.AllocateImageBuffer());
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
    const uint8_t* buffer = host.ImageBuffer();
    const std::string larger = Tiff("larger.tif", 400, 300, 16);

    std::thread loader(CallAdvanceStateCallback);
    ASSERT_TRUE(gate_.WaitUntilReached());
    EXPECT_EQ(host.AddImageFile(larger), ImageLoadOk);
    EXPECT_EQ(host.ImageCount(), 1);
    EXPECT_EQ(host.ImageBuffer(), buffer);
    gate_.Release();
    loader.join();
    EXPECT_TRUE(host.ImageLoaded());

    // The poll that sees the load finished admits it.
    EXPECT_FALSE(host.GetLoadProgress(nullptr));
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_GE(host.ImageBufferCapacity(), 800u * 300 * 3);

    // While the writer holds the buffer it is not replaced either.
    const uint8_t* held = host.AcquireImageBuffer();
    EXPECT_EQ(host.AddImageFile(Tiff("largest.tif", 500, 300, 16)), ImageLoadOk);
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_EQ(host.ImageBuffer(), held);
    host.ReleaseImageBuffer();
    EXPECT_EQ(host.ImageCount(), 3);
}
