#pragma once

#include <cstdint>

// Rectangles, points and sizes shared by every user of images. All divisions truncate toward zero;
// the right and bottom edges (x + width, y + height) are exclusive.
struct qorRect
{
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
};

struct qorPoint
{
    int32_t x;
    int32_t y;
};

struct qorSize
{
    int32_t width;
    int32_t height;
};

// Each helper accepts dst == src.
qorPoint* CopyPoint(qorPoint* dst, const qorPoint* src);
qorSize* CopyPoint(qorSize* dst, const qorSize* src);
qorRect* CopyRect(qorRect* dst, const qorRect* src);
qorSize* DivideSizeRoundUp(qorSize* dst, const qorSize* src, int32_t factor);
qorSize* MultiplySize(qorSize* dst, const qorSize* src, int32_t factor);
qorRect* DivideRect(qorRect* dst, const qorRect* src, int32_t factor);
qorRect* MultiplyRect(qorRect* dst, const qorRect* src, int32_t factor);

bool RectContains(const qorRect* outer, const qorRect* inner);
// Disjoint rectangles leave a width or height of zero or less.
void IntersectRect(qorRect* rect, const qorRect* clip);
void InflateRect(qorRect* rect, const qorPoint* margin);
void ClipRectToSize(qorRect* rect, const qorSize* size);

inline int32_t ClampInt(int32_t value, int32_t low, int32_t high)
{
    return value < low ? low : (value > high ? high : value);
}

// Preview pixel modes 0 RGB, 1 CMYK, 2 gray, 3 Lab to colour types 1, 4, 2, 5; -1 for anything else.
void PixelModeToColourType(int32_t* out, int32_t mode);
