/*
 * Tests the integer geometry helpers: dividing and multiplying rectangles and sizes, copying,
 * containment, intersection, inflation, clipping to a size, clamping, and mapping a pixel mode
 * number to a colour type.
 */
#include "image/Rect.h"

#include <gtest/gtest.h>

namespace
{

bool Equal(const qorRect& a, const qorRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

TEST(Rect, DivideTruncatesCornerAndRoundsSizeUp)
{
    const qorRect r{-3, 7, 5, 4};
    qorRect out;
    DivideRect(&out, &r, 2);
    // The corner is truncated toward zero: -3/2 gives -1 and 7/2 gives 3. The size is rounded up:
    // 5/2 gives 3 and 4/2 gives 2.
    EXPECT_TRUE(Equal(out, qorRect{-1, 3, 3, 2}));

    qorSize size{5, 4};
    // The output may be the input, and 5/3 and 4/3 both round up to 2.
    DivideSizeRoundUp(&size, &size, 3);
    EXPECT_EQ(size.width, 2);
    EXPECT_EQ(size.height, 2);
}

TEST(Rect, MultiplyAndCopyAcceptTheSameObject)
{
    qorRect r{1, -2, 3, 4};
    MultiplyRect(&r, &r, 3);
    EXPECT_TRUE(Equal(r, qorRect{3, -6, 9, 12}));
    qorSize s{2, 5};
    MultiplySize(&s, &s, 2);
    EXPECT_EQ(s.width, 4);
    EXPECT_EQ(s.height, 10);
    qorRect copy;
    // CopyRect returns its destination pointer.
    EXPECT_EQ(CopyRect(&copy, &r), &copy);
    EXPECT_TRUE(Equal(copy, r));
    qorPoint p{4, 5}, q;
    CopyPoint(&q, &p);
    EXPECT_EQ(q.y, 5);
}

TEST(Rect, ContainsIsInclusiveOfEdges)
{
    const qorRect outer{0, 0, 10, 10};
    struct Case
    {
        qorRect inner;
        bool contained;
    };
    // A zero-width rectangle at x 10 only touches the right edge and counts as contained. A width
    // of 2 from x 9, or a height of 6 from y 5, reaches past the edge.
    const Case cases[] = {
        {{9, 9, 1, 1}, true},   {{9, 9, 2, 1}, false},  {{10, 0, 0, 1}, true},
        {{-1, 0, 1, 1}, false}, {{0, 0, 10, 10}, true}, {{0, 5, 10, 6}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RectContains(&outer, &c.inner), c.contained) << c.inner.x << "," << c.inner.y;
}

TEST(Rect, IntersectInflateAndClip)
{
    struct Case
    {
        qorRect rect;
        qorRect clip;
        qorRect expected;
    };
    // The third case starts past the clip's right edge. Its width comes out as the clip's right
    // edge 20 minus x 30, which is -10, and is not set to zero.
    const Case cases[] = {
        {{-5, -5, 10, 10}, {0, 0, 20, 20}, {0, 0, 5, 5}},
        {{15, 15, 10, 10}, {0, 0, 20, 20}, {15, 15, 5, 5}},
        {{30, 0, 5, 5}, {0, 0, 20, 20}, {30, 0, -10, 5}},
        {{2, 3, 4, 5}, {0, 0, 20, 20}, {2, 3, 4, 5}},
    };
    for (const Case& c : cases)
    {
        qorRect r = c.rect;
        IntersectRect(&r, &c.clip);
        EXPECT_TRUE(Equal(r, c.expected)) << r.x << "," << r.y << "," << r.width << "," << r.height;
    }

    qorRect r{5, 5, 2, 2};
    const qorPoint margin{1, 2};
    InflateRect(&r, &margin);
    // Each side moves out by the margin: x 5-1=4, width 2+2=4, y 5-2=3, height 2+4=6.
    EXPECT_TRUE(Equal(r, qorRect{4, 3, 4, 6}));

    qorRect clipped{-3, 8, 10, 10};
    const qorSize size{5, 12};
    ClipRectToSize(&clipped, &size);
    // x -3 is raised to 0, which leaves 7 columns, and these are cut to the width 5. Rows from 8
    // stop at height 12, leaving 4.
    EXPECT_TRUE(Equal(clipped, qorRect{0, 8, 5, 4}));
}

TEST(Rect, ClampAndPixelModes)
{
    EXPECT_EQ(ClampInt(-4, 0, 9), 0);
    EXPECT_EQ(ClampInt(12, 0, 9), 9);
    EXPECT_EQ(ClampInt(5, 0, 9), 5);

    // Modes 0 to 3 map to 1, 4, 2 and 5, and the unknown modes 7 and -1 give -1.
    const int32_t expected[] = {1, 4, 2, 5, -1, -1};
    const int32_t modes[] = {0, 1, 2, 3, 7, -1};
    for (int i = 0; i < 6; ++i)
    {
        int32_t out = 99;
        PixelModeToColourType(&out, modes[i]);
        EXPECT_EQ(out, expected[i]);
    }
    // A null output pointer is accepted.
    PixelModeToColourType(nullptr, 0);
}

} // namespace
