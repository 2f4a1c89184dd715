#pragma once

#include "image/Rect.h"

#include <cstdint>

// The one plain record through which readers take pixels of the current image: they write the
// areas they want, call advanceState, and read pointers and strides back. It crosses the flat
// filter boundary, so it holds fixed-width fields and C procedures only. Coordinates are 16-bit
// unless a FilterRecordBigCoords extension is attached; the accessors below honour it.

// v is the vertical coordinate (rows), h the horizontal one.
struct Point16
{
    int16_t v;
    int16_t h;
};

// bottom and right are exclusive.
struct Rect16
{
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

struct Point32
{
    int32_t v;
    int32_t h;
};

struct Rect32
{
    int32_t top;
    int32_t left;
    int32_t bottom;
    int32_t right;
};

struct FilterRecordBigCoords
{
    int32_t usesBigCoords;
    Point32 imageSize;
    Rect32 filterRect;
    Rect32 inRect;
    Rect32 outRect;
    Rect32 maskRect;
    Point32 floatCoord;
    Point32 wholeSize;
};

extern "C"
{
    typedef uint8_t (*AbortProcPtr)();
    typedef void (*ProgressProcPtr)(int32_t done, int32_t total);
    typedef int32_t (*AdvanceStateProcPtr)();
}

struct FilterRecord
{
    AbortProcPtr abortProc;
    ProgressProcPtr progressProc;
    Point16 imageSize;
    int16_t planes;
    Rect16 filterRect;
    Rect16 inRect;
    int16_t inLoPlane;
    int16_t inHiPlane;
    Rect16 outRect;
    int16_t outLoPlane;
    int16_t outHiPlane;
    void* inData;
    int32_t inRowBytes;
    void* outData;
    int32_t outRowBytes;
    uint8_t spareFlag1;
    uint8_t haveMask;
    Rect16 maskRect;
    void* maskData;
    int32_t maskRowBytes;
    int16_t imageMode;
    Point16 floatCoord;
    Point16 wholeSize;
    uint8_t wantsLayout;
    int16_t layout;
    int16_t imageCase;
    AdvanceStateProcPtr advanceState;
    uint8_t spareFlag2;
    int16_t inputPadding;
    int16_t outputPadding;
    int16_t maskPadding;
    int32_t inputRate;
    int32_t maskRate;
    int16_t colourPlanes;
    int16_t hasTransparency;
    int16_t spareShort1;
    int16_t spareShort2;
    int16_t spareShort3;
    int32_t inColumnBytes;
    int32_t inPlaneBytes;
    int32_t outColumnBytes;
    int32_t outPlaneBytes;
    int16_t requestHeightHint;
    int16_t requestWidthHint;
    int32_t depth;
    FilterRecordBigCoords* bigCoords;
};

// Image modes the host delivers: 1 grey 8-bit, 3 RGB 8-bit, 10 grey 16-bit, 11 RGB 16-bit.
// imageCase: 1 flat image, 4 image whose last plane is a transparency plane.
constexpr int32_t kUnitRate = 0x10000;

inline qorSize GetRecordImageSize(const FilterRecord* record)
{
    if (record->bigCoords != nullptr)
        return {record->bigCoords->imageSize.h, record->bigCoords->imageSize.v};
    return {record->imageSize.h, record->imageSize.v};
}

inline qorRect GetRecordFilterRect(const FilterRecord* record)
{
    if (record->bigCoords != nullptr)
    {
        const Rect32& r = record->bigCoords->filterRect;
        return {r.left, r.top, r.right - r.left, r.bottom - r.top};
    }
    const Rect16& r = record->filterRect;
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

namespace filter_record_detail
{
inline void SetRect(FilterRecord* record, Rect16 FilterRecord::*narrow, Rect32 FilterRecordBigCoords::*wide,
                    const qorRect& rect)
{
    if (record->bigCoords != nullptr && record->bigCoords->usesBigCoords != 0)
    {
        record->bigCoords->*wide = {rect.y, rect.x, rect.y + rect.height, rect.x + rect.width};
        return;
    }
    // Truncation to 16 bits is the record's limit; the host refuses larger images at admission.
    record->*narrow = {static_cast<int16_t>(rect.y), static_cast<int16_t>(rect.x),
                       static_cast<int16_t>(rect.y + rect.height), static_cast<int16_t>(rect.x + rect.width)};
}
} // namespace filter_record_detail

inline void SetRecordInRect(FilterRecord* record, const qorRect& rect)
{
    filter_record_detail::SetRect(record, &FilterRecord::inRect, &FilterRecordBigCoords::inRect, rect);
}

inline void SetRecordOutRect(FilterRecord* record, const qorRect& rect)
{
    filter_record_detail::SetRect(record, &FilterRecord::outRect, &FilterRecordBigCoords::outRect, rect);
}

inline void SetRecordMaskRect(FilterRecord* record, const qorRect& rect)
{
    filter_record_detail::SetRect(record, &FilterRecord::maskRect, &FilterRecordBigCoords::maskRect, rect);
}
