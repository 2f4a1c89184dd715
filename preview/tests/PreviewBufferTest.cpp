/*
 * Tests PreviewBuffer and the filtered buffers built on it, using the FakeBlock, FakeImage,
 * RecordingLink and RecordingFilter helpers. It checks scaled geometry, strides and the table of
 * image modes, and that regions must lie inside the block at its scale. It also checks that 16-bit
 * samples read as 8 bits, that link notifications and reference counts work, and how failed
 * computations affect validity and generation. The filter tests cover mode reporting, how a
 * filtered block holds its source, how a filter error is handled, and filtering a grey image
 * through its RGB working copy.
 */
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/draw/ColourConverterSimple.h"

namespace
{
// Google Test takes ownership of the environment. Keeping the returned pointer in a variable makes
// the registration run during static initialisation, before any test.
const auto* environment = ::testing::AddGlobalTestEnvironment(new ToolkitEnvironment);
}

TEST(PreviewBuffer, GeometryAndStrides)
{
    FakeBlock block(wxRect(1025, 0, 1000, 700), 3, 3);
    // At scale 3 the origin rounds down and the far edge rounds up: 1025 / 3 gives 341, (1025 +
    // 1000) / 3 = 675 rounded up gives a width of 675 - 341 = 334, and 700 / 3 rounds up to 234.
    EXPECT_EQ(block.GetScaledRect(), wxRect(341, 0, 334, 234));

    // For a 10 x 2 image with 3 one-byte channels, an interleaved row of 30 bytes has stride 32,
    // and layout 5's 10-byte rows have stride 16, with a plane holding both rows at 32. Totals: 2
    // * 32 + 15 = 79 and 3 * 32 + 15 = 111. Rejected layouts leave every output at 0.
    struct Case
    {
        int layout, pixel, row, plane, bytes;
        bool ok;
    } cases[] = {
        {0, 3, 32, 1, 79, true},   {1, 3, 32, 1, 79, true}, {2, 1, 32, 10, 79, true},
        {5, 1, 16, 32, 111, true}, {3, 0, 0, 0, 0, false},  {4, 0, 0, 0, 0, false},
    };
    for (const Case& c : cases)
    {
        int pixel = 0, row = 0, plane = 0, bytes = 0;
        EXPECT_EQ(PreviewBuffer::ComputeStrides(wxSize(10, 2), 3, 1, c.layout, &pixel, &row, &plane, &bytes),
                  c.ok);
        EXPECT_EQ(pixel, c.pixel) << c.layout;
        EXPECT_EQ(row, c.row) << c.layout;
        EXPECT_EQ(plane, c.plane) << c.layout;
        EXPECT_EQ(bytes, c.bytes) << c.layout;
    }

    // Rejected modes leave the outputs at their starting 7.
    struct Mode
    {
        int mode;
        bool ok;
        int space, channels, bytes;
    } modes[] = {{1, true, 2, 1, 1},  {3, true, 0, 3, 1},  {4, true, 1, 4, 1},  {9, true, 3, 3, 1},
                 {10, true, 2, 1, 2}, {11, true, 0, 3, 2}, {12, true, 3, 3, 2}, {13, true, 1, 4, 2},
                 {0, false, 7, 7, 7}, {2, false, 7, 7, 7}, {8, false, 7, 7, 7}, {14, false, 7, 7, 7}};
    for (const Mode& m : modes)
    {
        int space = 7, channels = 7, bytes = 7;
        EXPECT_EQ(PreviewBuffer::GetModeInfo(m.mode, &space, &channels, &bytes), m.ok);
        EXPECT_EQ(space, m.space) << m.mode;
        EXPECT_EQ(channels, m.channels) << m.mode;
        EXPECT_EQ(bytes, m.bytes) << m.mode;
    }
}

// The block covers (64, 32) to (104, 52) at scale 2. GetPixelPointer never computes, while
// GetRegion computes once on first use. The point (70, 36) maps to scaled (3, 2), so with a 3-byte
// pixel stride it lies at 3 * 3 + 2 * row. A rectangle one pixel too wide, one that starts left of
// the block and one at the wrong scale are all refused without computing again.
TEST(PreviewBuffer, RegionsMustLieInTheBlockAtItsScale)
{
    FakeBlock block(wxRect(64, 32, 40, 20), 2, 3);
    void* data = nullptr;
    int pixel, row, plane;
    // Nothing is allocated before the first computation.
    EXPECT_FALSE(block.GetPixelPointer(wxRect(64, 32, 40, 20), 2, &data, &pixel, &row, &plane, false));
    EXPECT_TRUE(block.GetRegion(wxRect(64, 32, 40, 20), 2, &data, &pixel, &row, &plane, false));
    EXPECT_EQ(block.computations, 1);
    EXPECT_EQ(data, block.Pixels());
    EXPECT_EQ(reinterpret_cast<uintptr_t>(data) % 16, 0u);
    EXPECT_TRUE(block.GetPixelPointer(wxRect(70, 36, 4, 4), 2, &data, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(data, block.Pixels() + 3 * 3 + 2 * row);
    EXPECT_FALSE(block.GetRegion(wxRect(64, 32, 41, 20), 2, &data, &pixel, &row, &plane, false));
    EXPECT_FALSE(block.GetRegion(wxRect(63, 32, 4, 4), 2, &data, &pixel, &row, &plane, false));
    EXPECT_FALSE(block.GetRegion(wxRect(64, 32, 40, 20), 1, &data, &pixel, &row, &plane, false));
    EXPECT_EQ(block.computations, 1);

    // A working copy in the block's own mode is none: working reads the main storage.
    block.SetWorkingMode(3, nullptr);
    EXPECT_FALSE(block.HasWorkingCopy());
    EXPECT_TRUE(block.GetRegion(wxRect(64, 32, 40, 20), 2, &data, &pixel, &row, &plane, true));
    EXPECT_EQ(data, block.Pixels());
}

// Mode 11 has three 2-byte channels, so a pixel is 6 bytes. The 8-bit value is the sample divided
// by 257 and truncated: 65535 gives 255, 32768 gives 127, 257 gives 1 and 128 gives 0. The unused
// fourth value reads 0, and x = 4 lies outside the 4-pixel block.
TEST(PreviewBuffer, SixteenBitPixelsReadAsEightBits)
{
    FakeBlock block(wxRect(0, 0, 4, 1), 1, 11);
    block.BeginCompute();
    ASSERT_TRUE(block.Compute());
    const uint16_t samples[] = {65535, 32768, 257, 128};
    for (int x = 0; x < 4; ++x)
        std::memcpy(block.Pixels() + x * 6, &samples[x], 2);
    const short expected[] = {255, 127, 1, 0};
    short values[4];
    for (int x = 0; x < 4; ++x)
    {
        ASSERT_TRUE(block.GetPixel(wxPoint(x, 0), values, false));
        EXPECT_EQ(values[0], expected[x]);
        EXPECT_EQ(values[3], 0);
    }
    EXPECT_FALSE(block.GetPixel(wxPoint(4, 0), values, false));
}

// AddRef returns the new count, including for a null link. After Release(nullptr) returns 0, the
// block is unreferenced and the links hear no further changes.
TEST(PreviewBuffer, LinksAndReferences)
{
    FakeBlock block(wxRect(0, 0, 8, 8), 1, 1);
    RecordingLink first, second;
    EXPECT_EQ(block.AddRef(&first), 1);
    EXPECT_EQ(block.AddRef(&second), 2);
    EXPECT_EQ(block.AddRef(nullptr), 3);
    block.NotifyLinks(BufferChange::PixelsChanged);
    EXPECT_EQ(first.changes, (std::vector<BufferChange>{BufferChange::PixelsChanged}));
    block.NotifyLinks(BufferChange::GoingAway);
    EXPECT_EQ(second.changes,
              (std::vector<BufferChange>{BufferChange::PixelsChanged, BufferChange::GoingAway}));
    EXPECT_TRUE(block.IsReferenced());
    EXPECT_EQ(block.Release(nullptr), 0);
    EXPECT_FALSE(block.IsReferenced());
    block.NotifyLinks(BufferChange::PixelsChanged);
    EXPECT_EQ(first.changes.size(), 2u);
}

// A failed computation leaves the block invalid but up to date, and its generation stays at the 1
// from the last success. Before that computation, the old pixels still count as ready.
TEST(PreviewBuffer, OnlyASuccessfulComputationCounts)
{
    FakeBlock block(wxRect(0, 0, 8, 8), 1, 1);
    block.Invalidate(true);
    EXPECT_TRUE(block.IsValid());
    EXPECT_EQ(block.GetGeneration(), 1);
    block.succeed = false;
    block.Invalidate(false);
    EXPECT_FALSE(block.IsUpToDate());
    EXPECT_TRUE(block.IsReady()); // the old pixels stay drawable until the block is computed again
    block.BeginCompute();
    EXPECT_FALSE(block.Compute());
    EXPECT_FALSE(block.IsValid());
    EXPECT_TRUE(block.IsUpToDate());
    EXPECT_EQ(block.GetGeneration(), 1);
}

// The filter accepts mode 2, which GetModeInfo rejects for buffers. Mode 12's depth, channels and
// colour space match the buffer table. After SetHostImageMode returns 0, GetImageMode reads -1.
// The source rectangle comes back unchanged at scale 2.
TEST(FilterObject, ModesLayoutsAndDefaults)
{
    RecordingFilter filter(wxSize(300, 200), 3);
    EXPECT_EQ(filter.GetImageRect(), wxRect(0, 0, 300, 200));
    EXPECT_EQ(filter.SetImageMode(2), 0);
    EXPECT_EQ(filter.GetBytesPerChannel(), 1);
    EXPECT_EQ(filter.GetChannels(), 1);
    EXPECT_EQ(filter.GetColourSpace(), 0);
    filter.SetImageMode(12);
    EXPECT_EQ(filter.GetBytesPerChannel(), 2);
    EXPECT_EQ(filter.GetChannels(), 3);
    EXPECT_EQ(filter.GetColourSpace(), 3);
    EXPECT_EQ(filter.CheckBufferLayout(0), 0);
    EXPECT_EQ(filter.CheckBufferLayout(5), -1);
    EXPECT_EQ(filter.SetHostImageMode(3), 0);
    EXPECT_EQ(filter.GetImageMode(), -1);
    wxRect out;
    EXPECT_EQ(*filter.GetSourceRect(&out, wxRect(1, 2, 3, 4), 2), wxRect(1, 2, 3, 4));
}

// Creating the filtered block takes a reference on source: one Release brings the count to 0 and
// AddRef restores it, and destroying the filtered block releases it again. RecordingFilter's
// output byte is the source byte inverted. When the filter returns an error, its cost is still
// reported, but the block stays invalid at generation 1.
TEST(PreviewBufferFiltered, HoldsItsSourceAndFailsWithItsFilter)
{
    FakeImage image(40, 30, 3, 1);
    RecordingFilter filter(wxSize(40, 30), 3);
    auto* source = new PreviewBufferPS(wxRect(0, 0, 40, 30), 1, 0, 3, image.Record(), true);
    std::unique_ptr<PreviewBuffer> made(filter.CreateFilteredBuffer(
        wxRect(0, 0, 40, 30), 1, 3, wxRect(0, 0, 40, 30), source, nullptr, nullptr));
    auto* filtered = dynamic_cast<PreviewBufferFiltered*>(made.get());
    ASSERT_NE(filtered, nullptr);
    EXPECT_FALSE(filtered->HasWorkingCopy());
    EXPECT_EQ(source->Release(nullptr), 0); // the filtered block held one reference
    source->AddRef(nullptr);

    filtered->Invalidate(true);
    EXPECT_TRUE(filtered->IsValid());
    EXPECT_EQ(filtered->GetCost(), 0);
    void* data = nullptr;
    ASSERT_TRUE(filtered->GetPixelPointer(wxRect(5, 7, 1, 1), 1, &data, nullptr, nullptr, nullptr, false));
    EXPECT_EQ(*static_cast<uint8_t*>(data), uint8_t(~image.Get(5, 7, 0)));

    // An error of the filter leaves the block invalid with its generation, not shown as a result.
    filter.result = 3;
    filter.cost = 2;
    filtered->Invalidate(true);
    EXPECT_EQ(filtered->GetCost(), 2);
    EXPECT_FALSE(filtered->IsValid());
    EXPECT_EQ(filtered->GetGeneration(), 1);

    made.reset();
    EXPECT_FALSE(source->IsReferenced());
    delete source;
}

// The grey source gets a 3-channel working copy through the converter, and the filtered block,
// made in mode 1, also works in mode 3. UpdateFromWorkingCopy brings the result back to the grey
// pixels. The RGB cache then repeats the grey value in all three bytes, checked at (18, 4), the
// last pixel of the 19 x 5 image.
TEST(PreviewBufferFiltered, GreyImageIsFilteredThroughItsRGBWorkingCopy)
{
    FakeImage image(19, 5, 1, 1);
    ColourConverterSimple converter;
    RecordingFilter filter(wxSize(19, 5), 3);
    PreviewBufferPS source(wxRect(0, 0, 19, 5), 1, 0, 1, image.Record(), true);
    source.SetWorkingMode(3, &converter);
    EXPECT_TRUE(source.HasWorkingCopy());
    EXPECT_EQ(source.GetChannels(true), 3);
    std::unique_ptr<PreviewBuffer> made(filter.CreateFilteredBuffer(
        wxRect(0, 0, 19, 5), 1, 1, wxRect(0, 0, 19, 5), &source, nullptr, &converter));
    EXPECT_TRUE(made->HasWorkingCopy());
    EXPECT_EQ(made->GetMode(true), 3);
    made->EnableRGBCache(&converter);

    made->Invalidate(true);
    ASSERT_TRUE(made->IsValid());
    made->UpdateFromWorkingCopy();
    made->UpdateRGBCache();
    short values[4];
    ASSERT_TRUE(made->GetPixel(wxPoint(18, 4), values, false));
    EXPECT_EQ(values[0], short(uint8_t(~image.Get(18, 4, 0))));
    void* rgb = nullptr;
    ASSERT_TRUE(made->GetRGBPointer(wxRect(18, 4, 1, 1), 1, &rgb, nullptr, nullptr, nullptr));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(static_cast<uint8_t*>(rgb)[k], uint8_t(values[0]));
    made.reset();
}
