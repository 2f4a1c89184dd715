/*
 * Small value helpers for points, sizes and rectangles: copying, scaling by an integer factor,
 * containment, clipping, inflating, and mapping a pixel mode to a colour type. Each helper that
 * returns a pointer returns dst, so calls can be chained.
 */
#include "image/Rect.h"

qorPoint* CopyPoint(qorPoint* dst, const qorPoint* src)
{
    *dst = *src;
    return dst;
}

qorSize* CopyPoint(qorSize* dst, const qorSize* src)
{
    *dst = *src;
    return dst;
}

qorRect* CopyRect(qorRect* dst, const qorRect* src)
{
    *dst = *src;
    return dst;
}

// factor must be positive. For example, 5 divided by 2 gives 3.
static int32_t DivideRoundUp(int32_t value, int32_t factor)
{
    return (value + factor - 1) / factor;
}

qorSize* DivideSizeRoundUp(qorSize* dst, const qorSize* src, int32_t factor)
{
    dst->width = DivideRoundUp(src->width, factor);
    dst->height = DivideRoundUp(src->height, factor);
    return dst;
}

qorSize* MultiplySize(qorSize* dst, const qorSize* src, int32_t factor)
{
    dst->width = src->width * factor;
    dst->height = src->height * factor;
    return dst;
}

// The origin divides with truncation while the size rounds up. For example, x 101 and width 3 at
// factor 2 give x 50 and width 2.
qorRect* DivideRect(qorRect* dst, const qorRect* src, int32_t factor)
{
    dst->x = src->x / factor;
    dst->y = src->y / factor;
    dst->width = DivideRoundUp(src->width, factor);
    dst->height = DivideRoundUp(src->height, factor);
    return dst;
}

qorRect* MultiplyRect(qorRect* dst, const qorRect* src, int32_t factor)
{
    dst->x = src->x * factor;
    dst->y = src->y * factor;
    dst->width = src->width * factor;
    dst->height = src->height * factor;
    return dst;
}

bool RectContains(const qorRect* outer, const qorRect* inner)
{
    // The far edges are summed in 64 bits so that x plus width cannot wrap. Equal rectangles
    // contain each other.
    return inner->x >= outer->x && inner->y >= outer->y &&
           int64_t{outer->x} + outer->width >= int64_t{inner->x} + inner->width &&
           int64_t{outer->y} + outer->height >= int64_t{inner->y} + inner->height;
}

// Clips in place. When the rectangles do not overlap, width or height ends zero or negative, so
// callers must check. For example, x 0 width 10 clipped by x 5 width 3 gives x 5 width 3.
void IntersectRect(qorRect* rect, const qorRect* clip)
{
    if (rect->x < clip->x)
    {
        rect->width -= clip->x - rect->x;
        rect->x = clip->x;
    }
    if (clip->x + clip->width < rect->x + rect->width)
        rect->width = clip->x + clip->width - rect->x;
    if (rect->y < clip->y)
    {
        rect->height -= clip->y - rect->y;
        rect->y = clip->y;
    }
    if (clip->y + clip->height < rect->y + rect->height)
        rect->height = clip->y + clip->height - rect->y;
}

void InflateRect(qorRect* rect, const qorPoint* margin)
{
    // The margin is applied on both sides, so a negative margin shrinks the rectangle.
    rect->x -= margin->x;
    rect->width += 2 * margin->x;
    rect->y -= margin->y;
    rect->height += 2 * margin->y;
}

void ClipRectToSize(qorRect* rect, const qorSize* size)
{
    // Clips in place to (0, 0, size). A rectangle lying wholly outside is left with a non-positive
    // width or height.
    if (rect->x < 0)
    {
        rect->width += rect->x;
        rect->x = 0;
    }
    if (rect->width > size->width - rect->x)
        rect->width = size->width - rect->x;
    if (rect->y < 0)
    {
        rect->height += rect->y;
        rect->y = 0;
    }
    if (rect->height > size->height - rect->y)
        rect->height = size->height - rect->y;
}

void PixelModeToColourType(int32_t* out, int32_t mode)
{
    // Indexed by the mode numbers 0..3. Any other mode gives -1, and a null out is ignored.
    static const int32_t colourTypes[] = {1, 4, 2, 5};
    if (out)
        *out = mode >= 0 && mode < 4 ? colourTypes[mode] : -1;
}
