/*
 * Draws a block into an 8-bit RGB wxImage at a zoom of zoomNum over zoomDen, and writes one
 * channel of a block into an alpha buffer. Both take the block's memory from GetRegion, or from
 * the RGB cache, and pass it with its strides to a kernel.
 */
#include "preview/PreviewBuffer.h"
#include "preview/RenderKernels.h"

#include <wx/image.h>

void PreviewBuffer::Render(wxImage* image, const wxRect* rect, int zoomNum, int zoomDen, int colourView)
{
    if (!image || !image->IsOk() || !rect || zoomNum < 1 || zoomDen < 1)
        return;
    // The image is packed RGB, three bytes per pixel, so each row is width times three bytes.
    const RenderTarget target{image->GetData(), image->GetWidth(), image->GetHeight(), image->GetWidth() * 3};
    void* data = nullptr;
    RenderRegion region;
    // Once the cache path is chosen, the call ends there even if the cache region cannot be
    // obtained; it never falls back to a kernel.
    if (HasRGBCache() && RendersFromRgbCache(colourView))
    {
        if (GetRGBPointer(*rect, scale_, &data, &region.pixelStride, &region.rowStride, &region.planeStride))
        {
            region.data = static_cast<const uint8_t*>(data);
            RenderRgbCache(region, scale_, target, *rect, zoomNum, zoomDen, colourView);
        }
        return;
    }
    // The kernel is chosen first: finding the region computes a block that is not valid.
    const RenderKernel kernel = FindRenderKernel(GetMode(false), layout_);
    if (!kernel ||
        !GetRegion(*rect, scale_, &data, &region.pixelStride, &region.rowStride, &region.planeStride, false))
        return;
    region.data = static_cast<const uint8_t*>(data);
    kernel(region, scale_, target, *rect, zoomNum, zoomDen, colourView);
}

void PreviewBuffer::RenderAlpha(unsigned char* alpha, int kind, int alphaRowStride, const wxRect& rect,
                                int channel, int zoomNum, int zoomDen)
{
    const int bytes = GetBytesPerChannel(false);
    if (!alpha || zoomNum < 1 || zoomDen < 1 ||
        (layout_ != 0 && layout_ != 1 && layout_ != 2 && layout_ != 5))
        return;
    // kind must match the sample width, 1 for 8-bit and 2 for 16-bit samples, and channel must lie
    // within the block's channels.
    if (!((kind == 1 && bytes == 1) || (kind == 2 && bytes == 2)) || channel < 0 ||
        channel >= GetChannels(false))
        return;
    void* data = nullptr;
    RenderRegion region;
    if (!GetRegion(rect, scale_, &data, &region.pixelStride, &region.rowStride, &region.planeStride, false))
        return;
    region.data = static_cast<const uint8_t*>(data);
    RenderAlphaSamples(region, bytes, channel, scale_, alpha, alphaRowStride, rect, zoomNum, zoomDen);
}
