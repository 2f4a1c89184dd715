#pragma once

#include <cstdint>
#include <wx/gdicmn.h>

// Where a block's pixels for one rectangle start, and the strides in bytes: channel c of region
// pixel (x, y) lies at x * pixelStride + y * rowStride + c * planeStride, in every layout.
struct RenderRegion
{
    const uint8_t* data = nullptr;
    int pixelStride = 0;
    int rowStride = 0;
    int planeStride = 0;
};

// A display picture of width x height pixels of bytesPerPixel bytes, rows rowStride bytes apart.
struct RenderTarget
{
    uint8_t* data = nullptr;
    int width = 0;
    int height = 0;
    int rowStride = 0;
};

// Draws rect (full-resolution pixels, inside the block) of a block at the given scale into a
// 3-byte RGB target at zoomNum / zoomDen. The target must be ceil(rect / zoomDen) * zoomNum in
// each direction.
using RenderKernel = void (*)(const RenderRegion& region, int scale, const RenderTarget& image,
                              const wxRect& rect, int zoomNum, int zoomDen, int colourView);

// The kernel for an image mode in a buffer layout; null when there is none (the picture is then
// left as it was).
RenderKernel FindRenderKernel(int imageMode, int layout);

// The display cache of a non-RGB block holds display bytes, 3 per pixel. Colour views 4 to 10 and
// 18 to 20 need the block's own samples instead.
bool RendersFromRgbCache(int colourView);
void RenderRgbCache(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
                    int zoomNum, int zoomDen, int colourView);

// Copies one channel's samples, unchanged, into an alpha plane at the zoom; the target's width
// and height follow from rect and the zoom, its rowStride is the caller's.
void RenderAlphaSamples(const RenderRegion& region, int bytesPerSample, int channel, int scale,
                        uint8_t* alpha, int alphaRowStride, const wxRect& rect, int zoomNum, int zoomDen);
