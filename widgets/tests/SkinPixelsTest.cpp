// The skin builders' pixel loops on plain buffers.

#include "widgets/draw/SkinPixels.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace
{

// Small RGB pieces and an RGBA target with a border of sentinel bytes around each row, so that a
// write outside shows.
struct Piece
{
    std::vector<uint8_t> bytes;
    int width, height;

    Piece(int w, int h, std::array<uint8_t, 3> colour)
        : bytes(static_cast<size_t>(w) * h * 3), width(w), height(h)
    {
        for (size_t i = 0; i < bytes.size(); i += 3)
            std::copy(colour.begin(), colour.end(), bytes.begin() + i);
    }
    RgbPixels View() const { return {bytes.data(), width, height, width * 3}; }
};

struct Target
{
    static constexpr uint8_t sentinel = 0xA5;
    static constexpr int margin = 8; // bytes before and after each row
    int width, height;
    std::vector<uint8_t> bytes;

    Target(int w, int h)
        : width(w), height(h), bytes(static_cast<size_t>(w * 4 + 2 * margin) * h + 2 * margin, sentinel)
    {
    }
    RgbaPixels View() { return {bytes.data() + margin, width, height, width * 4 + 2 * margin}; }
    std::array<int, 4> At(int x, int y)
    {
        const uint8_t* p = View().At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    bool MarginsUntouched()
    {
        const RgbaPixels view = View();
        for (int y = 0; y < height; ++y)
            for (int i = 0; i < margin; ++i)
                if (view.At(0, y)[-1 - i] != sentinel || view.At(width, y)[i] != sentinel)
                    return false;
        return true;
    }
};

struct KeyCase
{
    std::array<uint8_t, 3> source;
    double factor;
    std::array<int, 4> expected; // straight r, g, b, alpha
};

TEST(SkinPixels, BlueKeyGivesGreyAndAlpha)
{
    const KeyCase cases[] = {
        {{0, 0, 255}, 1.0, {0, 0, 0, 0}},             // pure blue: transparent black
        {{255, 255, 255}, 1.0, {255, 255, 255, 255}}, // white: opaque white
        {{100, 100, 200}, 1.0, {164, 164, 164, 155}}, // bluish: grey 100 premultiplied by 155
        {{255, 255, 255}, 0.5, {255, 255, 255, 127}}, // dimmed white: 127 premultiplied by 127
        {{80, 80, 80}, 1.0, {80, 80, 80, 255}},       // grey: opaque
        {{255, 0, 0}, 1.0, {255, 255, 255, 255}},     // red above blue cannot raise alpha past 255
        {{200, 200, 200}, 3.0, {255, 255, 255, 255}}, // a brightening factor stays within a byte
        {{200, 200, 200}, -1.0, {0, 0, 0, 0}},
    };
    for (const KeyCase& c : cases)
    {
        const Piece source(1, 1, c.source);
        Target target(1, 1);
        FillFromBlueKey(source.View(), c.factor, target.View());
        EXPECT_EQ(target.At(0, 0), c.expected)
            << int(c.source[0]) << "," << int(c.source[2]) << " x" << c.factor;
    }
}

struct BarCase
{
    int width;
    // Expected grey of each column: 10 left cap, 20 middle, 30 right cap.
    std::vector<int> columns;
};

TEST(SkinPixels, StretchedBarKeepsCapsAndRepeatsTheMiddle)
{
    const Piece left(2, 3, {10, 10, 10}), middle(1, 3, {20, 20, 20}), right(3, 3, {30, 30, 30});
    const BarCase cases[] = {
        {8, {10, 10, 20, 20, 20, 30, 30, 30}},
        {5, {10, 10, 30, 30, 30}}, // as wide as the caps: no middle
        {3, {10, 10, 30}},         // narrower than the caps: the right cap shows its last column
        {1, {10}},
    };
    for (const BarCase& c : cases)
    {
        Target target(c.width, 3);
        FillStretchedBar(left.View(), middle.View(), right.View(), target.View());
        for (int x = 0; x < c.width; ++x)
            for (int y = 0; y < 3; ++y)
                EXPECT_EQ(target.At(x, y)[0], c.columns[x]) << "width " << c.width << " at " << x << "," << y;
        EXPECT_TRUE(target.MarginsUntouched()) << "width " << c.width;
    }
}

TEST(SkinPixels, ShortCapLeavesItsMissingRowsTransparent)
{
    const Piece left(2, 1, {10, 10, 10}), middle(1, 3, {20, 20, 20}), right(2, 2, {30, 30, 30});
    Target target(6, 3);
    FillStretchedBar(left.View(), middle.View(), right.View(), target.View());
    EXPECT_EQ(target.At(0, 0), (std::array<int, 4>{10, 10, 10, 255}));
    EXPECT_EQ(target.At(0, 1), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(target.At(5, 2), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(target.At(3, 2), (std::array<int, 4>{20, 20, 20, 255}));
    EXPECT_TRUE(target.MarginsUntouched());
}

TEST(SkinPixels, MaskGivesAlphaAndMissingMaskPixelsAreTransparent)
{
    const Piece colour(3, 2, {200, 100, 50});
    std::vector<uint8_t> maskBytes = {0, 0, 0, 255, 255, 255}; // 2 × 1: 0 then 255
    const RgbPixels mask{maskBytes.data(), 2, 1, 6};
    Target target(3, 2);
    FillMasked(colour.View(), mask, target.View());
    EXPECT_EQ(target.At(0, 0), (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(target.At(1, 0), (std::array<int, 4>{200, 100, 50, 255}));
    EXPECT_EQ(target.At(2, 0), (std::array<int, 4>{0, 0, 0, 0})); // beyond the mask's width
    EXPECT_EQ(target.At(1, 1), (std::array<int, 4>{0, 0, 0, 0})); // beyond its height
    EXPECT_TRUE(target.MarginsUntouched());
}

} // namespace
