/*
 * Tests the render kernels directly on small hand-built blocks. It covers sample conversion for
 * each mode and colour view, the geometry of replicating and subsampling, the RGB cache path and
 * alpha copying. Block lays out samples interleaved or planar at 8 or 16 bits, and its Region
 * gives a kernel a pointer with pixel, row and plane strides. Picture is the RGB target, prefilled
 * with 7 so unwritten bytes stand out. Render asserts that a kernel was found and then passes
 * region, scale, target, rect, fraction and view through to it.
 */
#include "preview/RenderKernels.h"
#include "preview/DisplayConversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
// A block at the origin of the image, interleaved or planar, 8- or 16-bit samples.
struct Block
{
    int width, height, channels, bytes;
    bool planar;
    // data is sized from the four fields before it, so it must stay declared after them, because
    // members initialise in declaration order. Aggregate initialisation such as Block{1, 1, 3, 1,
    // false} leaves data to this initialiser.
    std::vector<uint8_t> data = std::vector<uint8_t>(size_t(width) * height * channels * bytes);

    // Interleaved pixels step over all their channels and planar pixels over one sample.
    // PlaneStride moves between channels: a whole plane when planar, one sample when interleaved.
    int PixelStride() const { return planar ? bytes : channels * bytes; }
    int RowStride() const { return width * PixelStride(); }
    int PlaneStride() const { return planar ? width * height * bytes : bytes; }
    void Set(int x, int y, int c, unsigned v)
    {
        // For example, interleaved 3-channel 8-bit data of width 8 puts pixel (2, 1), channel 1 at
        // byte 2 * 3 + 1 * 24 + 1 = 31.
        uint8_t* p = data.data() + x * PixelStride() + y * RowStride() + c * PlaneStride();
        if (bytes == 2)
        {
            const uint16_t s = uint16_t(v);
            // 16-bit samples are written through memcpy in host byte order, which needs no
            // alignment of the byte pointer.
            std::memcpy(p, &s, 2);
        }
        else
            *p = uint8_t(v);
    }
    RenderRegion Region(const wxRect& rect, int scale) const
    {
        // rect is in image pixels and each block pixel covers scale of them, so the region starts
        // at block pixel (rect.x / scale, rect.y / scale).
        return {data.data() + rect.x / scale * PixelStride() + rect.y / scale * RowStride(), PixelStride(),
                RowStride(), PlaneStride()};
    }
};

struct Picture
{
    int width, height;
    std::vector<uint8_t> rgb = std::vector<uint8_t>(size_t(width) * height * 3, 7);
    RenderTarget Target() { return {rgb.data(), width, height, width * 3}; }
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

void Render(RenderKernel kernel, const Block& block, int scale, Picture& picture, const wxRect& rect, int num,
            int den, int view)
{
    ASSERT_NE(kernel, nullptr);
    kernel(block.Region(rect, scale), scale, picture.Target(), rect, num, den, view);
}

struct ConversionCase
{
    const char* what;
    int mode;
    bool planar;
    unsigned samples[4];
    int view;
    uint8_t expected[3];
};

const ConversionCase conversionCases[] = {
    {"rgb8 colour", 3, false, {10, 20, 30}, 0, {10, 20, 30}},
    {"rgb8 interleaved green as grey", 3, false, {10, 20, 30}, 2, {20, 20, 20}},
    {"rgb8 planar blue as grey", 3, true, {10, 20, 30}, 3, {30, 30, 30}},
    {"rgb8 colour views 15 to 20 show colour", 3, false, {10, 20, 30}, 18, {10, 20, 30}},
    {"rgb48 full scale", 11, false, {65535, 257, 256}, 0, {255, 1, 0}},
    {"rgb48 planar", 11, true, {65535, 257, 256}, 0, {255, 1, 0}},
    {"luminance of red", 3, false, {255, 0, 0}, 11, {85, 85, 85}},
    {"luminance of green", 3, false, {0, 255, 0}, 11, {127, 127, 127}},
    {"luminance of blue", 3, true, {0, 0, 255}, 11, {42, 42, 42}},
    {"luminance of white", 3, false, {255, 255, 255}, 11, {255, 255, 255}},
    {"chroma of grey", 3, false, {90, 90, 90}, 14, {30, 30, 30}},
    {"chroma of red", 3, false, {255, 0, 0}, 14, {255, 255, 255}},
    {"grey8 ignores views", 1, false, {77}, 11, {77, 77, 77}},
    {"grey8 chroma view", 1, true, {77}, 14, {77, 77, 77}},
    {"grey16", 10, false, {65535}, 0, {255, 255, 255}},
    {"cmyk8 without ink is white", 4, false, {255, 255, 255, 255}, 0, {255, 255, 255}},
    {"cmyk8 full black is black", 4, true, {255, 255, 255, 0}, 0, {0, 0, 0}},
    {"cmyk8 product", 4, false, {255, 128, 0, 128}, 0, {128, 64, 0}},
    {"cmyk8 black ink as grey", 4, false, {255, 128, 0, 40}, 7, {40, 40, 40}},
    {"cmyk8 cyan ink as grey", 4, false, {200, 128, 0, 40}, 4, {200, 200, 200}},
    {"cmyk8 converted green as grey", 4, false, {255, 128, 0, 128}, 2, {64, 64, 64}},
    {"cmyk8 luminance of the converted colour", 4, false, {255, 0, 0, 255}, 11, {85, 85, 85}},
    {"cmyk64 without ink is white", 13, false, {65535, 65535, 65535, 65535}, 0, {255, 255, 255}},
    {"cmyk64 full black is black", 13, true, {65535, 65535, 65535, 0}, 0, {0, 0, 0}},
    {"cmyk64 raw black ink", 13, false, {0, 0, 0, 65535}, 7, {255, 255, 255}},
    {"lab8 shown as it is", 9, false, {200, 128, 128}, 0, {200, 128, 128}},
    {"lab8 L as grey", 9, true, {200, 128, 90}, 8, {200, 200, 200}},
    {"lab8 b as grey", 9, false, {200, 128, 90}, 3, {90, 90, 90}},
    {"lab48", 12, false, {65535, 257, 256}, 0, {255, 1, 0}},
    {"lab48 a as grey", 12, true, {65535, 257, 256}, 9, {1, 1, 1}},
};

TEST(RenderKernels, ConvertsEachImageModeAndColourView)
{
    for (const ConversionCase& c : conversionCases)
    {
        SCOPED_TRACE(c.what);
        // Modes 1 and 10 have one channel, 4 and 13 have four, and the rest have three; modes 10
        // and above use two bytes per sample.
        const int channels = c.mode == 1 || c.mode == 10 ? 1 : c.mode == 4 || c.mode == 13 ? 4 : 3;
        Block block{1, 1, channels, c.mode >= 10 ? 2 : 1, c.planar};
        for (int i = 0; i < channels; ++i)
            block.Set(0, 0, i, c.samples[i]);
        Picture picture{1, 1};
        // The layout argument is 5 for planar blocks and 0 for interleaved ones; the 1 x 1 rect at
        // 1/1 renders the single pixel once.
        Render(FindRenderKernel(c.mode, c.planar ? 5 : 0), block, 1, picture, wxRect(0, 0, 1, 1), 1, 1,
               c.view);
        EXPECT_EQ(picture.At(0, 0)[0], c.expected[0]);
        EXPECT_EQ(picture.At(0, 0)[1], c.expected[1]);
        EXPECT_EQ(picture.At(0, 0)[2], c.expected[2]);
    }
}

TEST(RenderKernels, SixteenBitSamplesShowAsOneTwoHundredFiftySeventh)
{
    // All 65536 values are checked against truncation of v / 257: 256 gives 0, 257 gives 1 and
    // 65535 gives 255.
    for (unsigned v = 0; v <= 65535; ++v)
        ASSERT_EQ(DisplayByte(uint16_t(v)), uint8_t(v * (1.0 / 257))) << v;
}

TEST(RenderKernels, NoKernelForOtherLayoutsOrModes)
{
    EXPECT_EQ(FindRenderKernel(3, 3), nullptr);
    EXPECT_EQ(FindRenderKernel(2, 0), nullptr);
    EXPECT_EQ(FindRenderKernel(7, 2), nullptr);
    EXPECT_NE(FindRenderKernel(3, 1), nullptr);
    EXPECT_NE(FindRenderKernel(13, 2), nullptr);
}

struct GeometryCase
{
    const char* what;
    int scale;
    wxRect rect;
    int num, den;
    std::vector<int> columns; // block column shown by each picture column
    std::vector<int> rows;    // block row shown by each picture row
};

TEST(RenderKernels, ReplicatesCopiesAndSubsamples)
{
    const GeometryCase cases[] = {
        {"scale 1 at 3/1: 3 x 3 per pixel", 1, {0, 0, 2, 2}, 3, 1, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {"scale 2 at 1/1: 2 x 2 per pixel",
         2,
         {0, 0, 8, 6},
         1,
         1,
         {0, 0, 1, 1, 2, 2, 3, 3},
         {0, 0, 1, 1, 2, 2}},
        {"scale 2 at 1/2: one to one", 2, {0, 0, 8, 6}, 1, 2, {0, 1, 2, 3}, {0, 1, 2}},
        {"scale 2 at 1/4: every second pixel", 2, {0, 0, 8, 8}, 1, 4, {0, 2}, {0, 2}},
        {"scale 1 at 1/3, offset rect", 1, {3, 0, 6, 3}, 1, 3, {0, 3}, {0}},
        {"scale 4 at 1/1, rows repeated from inside a block pixel",
         4,
         {2, 5, 8, 6},
         1,
         1,
         {0, 0, 1, 1, 1, 1, 2, 2},
         {0, 0, 0, 1, 1, 1}},
        {"scale 2 at 3/1, odd corner",
         2,
         {2, 2, 3, 2},
         3,
         1,
         {0, 0, 0, 0, 0, 0, 1, 1, 1},
         {0, 0, 0, 0, 0, 0}},
    };
    for (const GeometryCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        Block block{8, 8, 3, 1, false};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Red holds the block column and green the block row, so each picture pixel names
                // the block pixel it came from.
                block.Set(x, y, 0, x);
                block.Set(x, y, 1, y);
            }
        // The picture size is the rect rounded up to whole multiples of den, times num. For
        // example, width 8 at 1/4 gives 2 columns and width 3 at 3/1 gives 9.
        const int w = (c.rect.width + c.den - 1) / c.den * c.num;
        const int h = (c.rect.height + c.den - 1) / c.den * c.num;
        ASSERT_EQ(w, int(c.columns.size()));
        ASSERT_EQ(h, int(c.rows.size()));
        Picture picture{w, h};
        Render(FindRenderKernel(3, 0), block, c.scale, picture, c.rect, c.num, c.den, 0);
        // Columns and rows count from the block pixel where the rect starts. For scale 4 and rect
        // (2, 5, 8, 6) that pixel is (0, 1). Image columns 2 to 3 fall in block column 0, 4 to 7
        // in 1 and 8 to 9 in 2, giving {0, 0, 1, 1, 1, 1, 2, 2}.
        const int x0 = c.rect.x / c.scale, y0 = c.rect.y / c.scale;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                ASSERT_EQ(picture.At(x, y)[0], x0 + c.columns[x]) << x << "," << y;
                ASSERT_EQ(picture.At(x, y)[1], y0 + c.rows[y]) << x << "," << y;
            }
    }
}

TEST(RenderKernels, RgbCacheServesColourAndGreyViews)
{
    // RendersFromRgbCache accepts views 0, 14 and 17 and refuses 7 and 18.
    EXPECT_TRUE(RendersFromRgbCache(0));
    EXPECT_TRUE(RendersFromRgbCache(14));
    EXPECT_TRUE(RendersFromRgbCache(17));
    EXPECT_FALSE(RendersFromRgbCache(7));
    EXPECT_FALSE(RendersFromRgbCache(18));

    // A grey block's cache holds what its converter made: the views apply to the cached colours.
    Block cache{1, 1, 3, 1, false};
    // The cached pixel is pure red, (255, 0, 0), and each view is applied to that colour; for
    // example, view 2 shows the green sample 0 as grey.
    cache.Set(0, 0, 0, 255);
    const struct
    {
        int view;
        uint8_t expected[3];
    } cases[] = {
        {0, {255, 0, 0}}, {11, {85, 85, 85}}, {14, {255, 255, 255}}, {2, {0, 0, 0}}, {1, {255, 255, 255}}};
    for (const auto& c : cases)
    {
        Picture picture{1, 1};
        RenderRgbCache(cache.Region(wxRect(0, 0, 1, 1), 1), 1, picture.Target(), wxRect(0, 0, 1, 1), 1, 1,
                       c.view);
        EXPECT_EQ(std::vector<uint8_t>(picture.rgb), std::vector<uint8_t>(c.expected, c.expected + 3))
            << c.view;
    }
}

TEST(RenderKernels, AlphaCopiesOneChannelUnchanged)
{
    Block mask{2, 2, 2, 1, true};
    mask.Set(0, 0, 1, 10);
    mask.Set(1, 0, 1, 20);
    mask.Set(0, 1, 1, 30);
    mask.Set(1, 1, 1, 40);
    // The output is 8 bytes wide and 6 rows high. Each mask sample fills three columns, row 0
    // holds the top samples and row 5 the bottom ones, and bytes 6 and 7 of each row stay 0.
    std::vector<uint8_t> alpha(8 * 6, 0);
    RenderAlphaSamples(mask.Region(wxRect(0, 0, 2, 2), 1), 1, 1, 1, alpha.data(), 8, wxRect(0, 0, 2, 2), 3,
                       1);
    const std::vector<uint8_t> row0 = {10, 10, 10, 20, 20, 20, 0, 0};
    const std::vector<uint8_t> row5 = {30, 30, 30, 40, 40, 40, 0, 0};
    EXPECT_EQ(std::vector<uint8_t>(alpha.begin(), alpha.begin() + 8), row0);
    EXPECT_EQ(std::vector<uint8_t>(alpha.begin() + 40, alpha.end()), row5);

    Block deep{1, 1, 1, 2, false};
    deep.Set(0, 0, 0, 0x1234);
    uint16_t out = 0;
    // A 16-bit sample is copied unchanged into the two-byte target: 0x1234 in, 0x1234 out.
    RenderAlphaSamples(deep.Region(wxRect(0, 0, 1, 1), 1), 2, 0, 1, reinterpret_cast<uint8_t*>(&out), 2,
                       wxRect(0, 0, 1, 1), 1, 1);
    EXPECT_EQ(out, 0x1234);
}
} // namespace
