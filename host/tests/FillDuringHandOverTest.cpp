// A preview fill reads the image where the host delivered it for as long as it holds the record: a
// photo handed over meanwhile that needs a larger shared buffer must not free the image under it,
// and a load ahead under way keeps the record until it ends.
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "host/tests/LoadGate.h"
#include "preview/PreviewBufferPS.h"
#include "preview/tests/PreviewTestSupport.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace
{

const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);

// Holds the first fill between the host's delivery and the fill's reading of the pixels, until the
// hand-over has ended or is seen waiting for the fills to end. A hand-over that never does so fails
// the test at the deadline: the fill would otherwise go on as if released.
class DeliveryGate
{
public:
    explicit DeliveryGate(const ImageHost& host) : host_(host) { open_ = this; }
    ~DeliveryGate() { open_ = nullptr; }
    DeliveryGate(const DeliveryGate&) = delete;
    DeliveryGate& operator=(const DeliveryGate&) = delete;

    static int32_t HeldAdvanceState()
    {
        const int32_t result = AdvanceStateProc();
        if (open_ != nullptr && !open_->held_.exchange(true))
        {
            open_->delivered_ = true;
            open_->released_ =
                WaitUntil([] { return open_->handedOver_.load() || open_->host_.LoadStopRequested(); });
        }
        return result;
    }
    bool WaitUntilDelivered() const
    {
        return WaitUntil([this] { return delivered_.load(); });
    }
    void HandedOver() { handedOver_ = true; }
    // False when the deadline let the fill go on.
    bool ReleasedInTime() const { return released_; }

private:
    static inline DeliveryGate* open_ = nullptr;
    const ImageHost& host_;
    std::atomic<bool> held_{false}, delivered_{false}, handedOver_{false}, released_{false};
};

// The block's pixels, plane by plane and row by row.
std::vector<uint8_t> PixelsOf(PreviewBufferPS& block, int scale)
{
    void* data = nullptr;
    int pixel = 0, row = 0, plane = 0;
    const wxRect rect = block.GetRect();
    if (!block.GetPixelPointer(wxRect(rect.x, rect.y, 1, 1), scale, &data, &pixel, &row, &plane, false))
        return {};
    const wxRect scaled = block.GetScaledRect();
    std::vector<uint8_t> pixels;
    for (int k = 0; k < 3; ++k)
        for (int y = 0; y < scaled.height; ++y)
            for (int x = 0; x < scaled.width; ++x)
                pixels.push_back(static_cast<const uint8_t*>(data)[k * plane + y * row + x * pixel]);
    return pixels;
}

// Admits the photo as the only image and loads it through the callbacks a filter calls.
void LoadOnlyImage(ImageHost& host, const HostCallbacks& callbacks, const std::string& photo)
{
    ASSERT_EQ(host.AddImageFile(photo), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    callbacks.selectImage(0);
    callbacks.enableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, 0, 0});
    callbacks.callAdvanceState();
    ASSERT_TRUE(host.ImageLoaded());
}

} // namespace

TEST_F(HostTest, AFillReadsItsImageWhileALargerPhotoIsHandedOver)
{
    const int width = 300, height = 200;
    // A plain copy, and an average of 4 × 4 pixels over tiles of their own deliveries.
    for (const int scale : {1, 4})
    {
        SCOPED_TRACE(scale);
        ImageHost host(&factory_);
        const HostCallbacks callbacks = MakeHostCallbacks();
        ASSERT_NO_FATAL_FAILURE(LoadOnlyImage(host, callbacks, Tiff("a.tif", width, height, 8)));
        const uint64_t capacity = host.Buffer().Capacity();

        DeliveryGate gate(host);
        host.Record()->advanceState = DeliveryGate::HeldAdvanceState;
        PreviewBufferPS block(wxRect(0, 0, width, height), scale, 5, 3, host.Record(), true);
        block.BeginCompute();
        bool filled = false;
        std::thread fill([&] { filled = block.Compute(); });
        ASSERT_TRUE(gate.WaitUntilDelivered());
        EXPECT_TRUE(host.AddImages({Tiff("b.tif", 2 * width, 2 * height, 8)}));
        gate.HandedOver();
        fill.join();
        ASSERT_TRUE(gate.ReleasedInTime()) << "the hand-over neither ended nor asked the fill to end";
        ASSERT_TRUE(filled);
        EXPECT_EQ(host.ImageCount(), 2);
        EXPECT_GT(host.Buffer().Capacity(), capacity);

        // The same area filled again, from the image decoded anew into the grown buffer.
        const std::vector<uint8_t> duringHandOver = PixelsOf(block, scale);
        block.Invalidate(true);
        ASSERT_TRUE(block.IsValid());
        EXPECT_EQ(PixelsOf(block, scale), duringHandOver);
    }
}

// A fill that comes while the first image loads ahead leaves its block for later rather than read
// the record under the load, and the image it then reads is the one the load decoded.
TEST_F(HostTest, AFillDuringALoadAheadWaitsForItsImage)
{
    const int width = 300, height = 200;
    ImageHost host(&factory_);
    const HostCallbacks callbacks = MakeHostCallbacks();
    // Copied and loaded once, then left: the load ahead's first pause is in its decode, with the
    // record's image half written.
    ASSERT_NO_FATAL_FAILURE(LoadOnlyImage(host, callbacks, Tiff("a.tif", width, height, 8)));
    callbacks.selectImage(0);
    LoadGate gate;
    gate.Install(host);
    host.LoadAhead();
    ASSERT_TRUE(gate.WaitUntilReached());

    PreviewBufferPS block(wxRect(0, 0, width, height), 1, 5, 3, host.Record(), true);
    block.BeginCompute();
    EXPECT_FALSE(block.Compute());
    gate.Release();
    ASSERT_TRUE(WaitUntil([&host] { return !host.GetLoadProgress(nullptr); }));
    ASSERT_TRUE(host.ImageLoaded());
    block.Invalidate(true);
    ASSERT_TRUE(block.IsValid());
    const std::vector<uint8_t> loadedAhead = PixelsOf(block, 1);

    // The same image decoded again by the fill's own delivery.
    callbacks.selectImage(0);
    callbacks.enableImageLoading(true);
    block.Invalidate(true);
    ASSERT_TRUE(block.IsValid());
    EXPECT_EQ(PixelsOf(block, 1), loadedAhead);
}
