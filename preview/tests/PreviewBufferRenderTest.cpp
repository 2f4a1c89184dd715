/*
 * Tests PreviewBuffer::Render and RenderAlpha using PatternBlock. Its ComputePixels allocates
 * storage, writes 10 * x + y into every channel at the block's layout strides, and counts its
 * runs. Render draws into a wxImage filled with 7, so any byte that keeps 7 was not drawn, and the
 * computation count shows whether a block that cannot be drawn was computed anyway.
 */
#include "preview/PreviewBuffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>
#include <wx/image.h>

namespace
{
// A block whose samples are 10 * x + y in every channel once it is computed.
class PatternBlock : public PreviewBuffer
{
public:
    PatternBlock(const wxRect& rect, int scale, int layout, int mode)
        : PreviewBuffer(rect, scale, layout, mode)
    {
    }
    bool ComputePixels() override
    {
        AllocateStorage();
        if (!Pixels())
            return false;
        const wxRect r = GetScaledRect();
        const int bytes = GetBytesPerChannel(false);
        for (int c = 0; c < GetChannels(false); ++c)
            for (int y = 0; y < r.height; ++y)
                for (int x = 0; x < r.width; ++x)
                {
                    // For 2-byte samples the value is multiplied by 257 so each byte equals the
                    // 8-bit value: (10 * 2 + 1) * 257 = 5397, both of whose bytes are 21.
                    const uint16_t v = uint16_t((10 * x + y) * (bytes == 2 ? 257 : 1));
                    std::memcpy(Pixels() + x * PixelStride() + y * RowStride() + c * PlaneStride(), &v,
                                bytes);
                }
        ++computations;
        return true;
    }
    void PrepareCompute() override {}
    void UpdateCost() override {}

    int computations = 0;
};

wxImage Blank(int w, int h)
{
    wxImage image(w, h, false);
    std::memset(image.GetData(), 7, size_t(w) * h * 3);
    return image;
}

// The pixel at (2, 1) holds 10 * 2 + 1 = 21, and (3, 0) holds 30. A rectangle from 6 to 9 passes
// the 8 x 8 block's edge, and layout 3 and mode 2 are the ones ComputeStrides and GetModeInfo
// reject; none of these draw.
TEST(PreviewBufferRender, DrawsInsideTheBlockAndLeavesTheImageOtherwise)
{
    const struct
    {
        const char* what;
        int layout, mode;
        wxRect rect;
        int expectedRed; // -1: untouched
        int computations;
    } cases[] = {
        {"rgb8 interleaved", 0, 3, {2, 1, 2, 2}, 21, 1},
        {"rgb48 planar", 5, 11, {2, 1, 2, 2}, 21, 1},
        {"grey16 planar by row", 2, 10, {3, 0, 1, 1}, 30, 1},
        {"rect reaching outside the block", 0, 3, {6, 6, 4, 4}, -1, 0},
        {"layout 3", 3, 3, {0, 0, 2, 2}, -1, 0},
        {"image mode 2", 0, 2, {0, 0, 2, 2}, -1, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        PatternBlock block(wxRect(0, 0, 8, 8), 1, c.layout, c.mode);
        wxImage image = Blank(c.rect.width, c.rect.height);
        block.Render(&image, &c.rect, 1, 1, 0);
        EXPECT_EQ(image.GetRed(0, 0), c.expectedRed < 0 ? 7 : c.expectedRed);
        // A block that cannot be drawn is not computed for nothing.
        EXPECT_EQ(block.computations, c.computations);
    }
}

// Alpha is copied only when kind matches the mode's bytes per channel (modes 1 and 3 have 1, mode
// 10 has 2), and channel is below the mode's channel count (1 for mode 1, 3 for mode 3).
TEST(PreviewBufferRender, AlphaTakesOnlyItsOwnDepth)
{
    const struct
    {
        int mode, kind, channel;
        bool copied;
    } cases[] = {
        {1, 1, 0, true},  {10, 1, 0, false}, {10, 2, 0, true},
        {1, 2, 0, false}, {1, 1, 1, false},  {3, 1, 2, true},
    };
    for (const auto& c : cases)
    {
        PatternBlock block(wxRect(0, 0, 4, 4), 1, 0, c.mode);
        std::vector<unsigned char> alpha(8, 99);
        block.RenderAlpha(alpha.data(), c.kind, 4, wxRect(1, 0, 1, 1), c.channel, 1, 1);
        EXPECT_EQ(alpha[0] != 99, c.copied) << c.mode << " " << c.kind << " " << c.channel;
    }
}
} // namespace
