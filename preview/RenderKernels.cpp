/*
 * Turns one rectangle of a preview block into display pixels at a zoom. A conversion kernel is
 * chosen by image mode and sample size. Every kernel supplies only a per-pixel conversion lambda
 * to RenderCells, which maps each display pixel to a block pixel for the block's downscale and the
 * zoom. The RGB display cache and the alpha plane reuse that same mapping, with 8-bit colour
 * conversion and with plain sample copies.
 */
#include "preview/RenderKernels.h"

#include "preview/DisplayConversion.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace
{
// memcpy reads a sample without needing aligned memory, whatever the pixel stride.
template <typename Sample> Sample Read(const uint8_t* p)
{
    Sample v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The geometry shared by every kernel. convert(source pixel, destination) writes one output pixel
// of OutBytes bytes.
//  A, replicate: the display needs more pixels than the block holds; each source row is converted
//     once and its cells repeated.
//  B, one to one.
//  C, subsample: every r-th block pixel, no averaging.
template <int OutBytes, typename Convert>
void RenderCells(const RenderRegion& region, int scale, const RenderTarget& out, const wxRect& rect,
                 int zoomNum, int zoomDen, Convert convert)
{
    const int s = scale;
    const int x0 = rect.x / s;
    const int y0 = rect.y / s;
    // These give the block pixels the rectangle covers. At scale 4, x 10 with width 20 gives x0 =
    // 2, and (29 / 4) - 2 + 1 = 6 block columns.
    const int spanX = (rect.x + rect.width - 1) / s - x0 + 1;
    const int spanY = (rect.y + rect.height - 1) / s - y0 + 1;
    auto pixel = [&](int x, int y) { return region.data + x * region.pixelStride + y * region.rowStride; };

    // This path runs when each block pixel covers more than one display pixel. An example is a
    // block at scale 8 shown at 1/1, since 1 < 8.
    if (zoomNum > 1 || zoomDen < s)
    {
        const int cx0 = rect.x / zoomDen;
        const int cy0 = rect.y / zoomDen;
        // Each cell is zoomNum x zoomNum display pixels and stands for one full-resolution pixel
        // at this zoom.
        const int cellsX = out.width / zoomNum;
        const int cellsY = out.height / zoomNum;
        std::vector<uint8_t> row(size_t(spanX) * OutBytes);
        std::vector<int> columns(cellsX);
        for (int k = 0; k < cellsX; ++k)
            columns[k] = std::clamp(int(int64_t(zoomDen) * (cx0 + k) / s) - x0, 0, spanX - 1);
        const size_t rowBytes = size_t(cellsX) * zoomNum * OutBytes;
        uint8_t* dst = out.data;
        const uint8_t* previous = nullptr;
        int previousJ = -1;
        for (int m = 0; m < cellsY; ++m)
        {
            // The same cell-to-block mapping as the columns, for the cell row m.
            const int j = std::clamp(int(int64_t(zoomDen) * (cy0 + m) / s) - y0, 0, spanY - 1);
            uint8_t* first = dst;
            if (j == previousJ)
                // The cells below a block pixel repeat the row above: a coarse stand-in shown at
                // 100 % repeats each row eight times.
                std::memcpy(first, previous, rowBytes);
            else
            {
                // Each block pixel of the row is converted once; the loop below then copies it
                // into every cell that maps to it, zoomNum times across.
                for (int i = 0; i < spanX; ++i)
                    convert(pixel(i, j), &row[size_t(i) * OutBytes]);
                uint8_t* p = first;
                for (int k = 0; k < cellsX; ++k)
                    for (int z = 0; z < zoomNum; ++z, p += OutBytes)
                        std::memcpy(p, &row[size_t(columns[k]) * OutBytes], OutBytes);
            }
            // The first output line of this cell row is kept so the next cell row with the same
            // block row can copy it whole.
            previous = first;
            previousJ = j;
            dst += out.rowStride;
            // The remaining zoomNum - 1 lines of the cell row duplicate its first line.
            for (int z = 1; z < zoomNum; ++z, dst += out.rowStride)
                std::memcpy(dst, first, rowBytes);
        }
        return;
    }
    // r is the number of block pixels per display pixel, and zoomDen == s is the one-to-one case.
    // At scale 2 and zoom 1/8, r = 4, so display x 3 reads block x 12, clamped to the span.
    const double r = double(zoomDen) / s;
    for (int y = 0; y < out.height; ++y)
    {
        const int sy = zoomDen == s ? y : std::min(int(y * r), spanY - 1);
        uint8_t* p = out.data + size_t(y) * out.rowStride;
        for (int x = 0; x < out.width; ++x, p += OutBytes)
            convert(pixel(zoomDen == s ? x : std::min(int(x * r), spanX - 1), sy), p);
    }
}

template <typename Convert>
void RenderRgb(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
               int zoomNum, int zoomDen, Convert convert)
{
    RenderCells<3>(region, scale, image, rect, zoomNum, zoomDen, convert);
}

template <typename Sample>
void RenderGrey(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
                int zoomNum, int zoomDen, int)
{
    // The trailing int parameter exists only to match RenderKernel; grey output repeats one
    // display byte in all three channels.
    RenderRgb(region, scale, image, rect, zoomNum, zoomDen,
              [](const uint8_t* src, uint8_t* dst)
              { dst[0] = dst[1] = dst[2] = DisplayByte(Read<Sample>(src)); });
}

// Also the one-channel member of the interleaved layouts: views 1 to 3 read one plane.
template <typename Sample>
void RenderColour(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
                  int zoomNum, int zoomDen, int colourView)
{
    const int plane = region.planeStride;
    if (colourView >= 1 && colourView <= 3)
    {
        // Views 1 to 3 show a single channel as grey; view 2, for example, reads the channel one
        // plane along.
        const int offset = (colourView - 1) * plane;
        RenderRgb(region, scale, image, rect, zoomNum, zoomDen,
                  [offset](const uint8_t* src, uint8_t* dst)
                  { dst[0] = dst[1] = dst[2] = DisplayByte(Read<Sample>(src + offset)); });
        return;
    }
    // Views 11 and 14 fold the three display bytes into one grey value through PixelOp. Any other
    // view outside 1 to 3 writes them as they are.
    const bool op = colourView == 11 || colourView == 14;
    RenderRgb(region, scale, image, rect, zoomNum, zoomDen,
              [plane, op, colourView](const uint8_t* src, uint8_t* dst)
              {
                  const uint8_t r = DisplayByte(Read<Sample>(src));
                  const uint8_t g = DisplayByte(Read<Sample>(src + plane));
                  const uint8_t b = DisplayByte(Read<Sample>(src + 2 * plane));
                  if (op)
                  {
                      dst[0] = dst[1] = dst[2] = PixelOp(colourView, r, g, b);
                      return;
                  }
                  dst[0] = r;
                  dst[1] = g;
                  dst[2] = b;
              });
}

template <typename Sample>
void RenderCmyk(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
                int zoomNum, int zoomDen, int colourView)
{
    const int plane = region.planeStride;
    RenderRgb(region, scale, image, rect, zoomNum, zoomDen,
              [plane, colourView](const uint8_t* src, uint8_t* dst)
              {
                  // Four planes are read and handed, with the view, to CmykToDisplay, which writes
                  // the three output bytes.
                  CmykToDisplay<Sample>(colourView, Read<Sample>(src), Read<Sample>(src + plane),
                                        Read<Sample>(src + 2 * plane), Read<Sample>(src + 3 * plane), dst,
                                        dst + 1, dst + 2);
              });
}

template <typename Sample>
void RenderLab(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
               int zoomNum, int zoomDen, int colourView)
{
    const int plane = region.planeStride;
    RenderRgb(region, scale, image, rect, zoomNum, zoomDen,
              [plane, colourView](const uint8_t* src, uint8_t* dst)
              {
                  // Three planes are read here, against four in the CMYK kernel.
                  LabToDisplay<Sample>(colourView, Read<Sample>(src), Read<Sample>(src + plane),
                                       Read<Sample>(src + 2 * plane), dst, dst + 1, dst + 2);
              });
}
} // namespace

RenderKernel FindRenderKernel(int imageMode, int layout)
{
    // Layouts other than 0, 1, 2 and 5 get no kernel. Each accepted mode pairs an 8-bit and a
    // 16-bit kernel: 1 and 10, 3 and 11, 4 and 13, 9 and 12.
    if (layout != 0 && layout != 1 && layout != 2 && layout != 5)
        return nullptr;
    switch (imageMode)
    {
    case 1:
        return RenderGrey<uint8_t>;
    case 10:
        return RenderGrey<uint16_t>;
    case 3:
        return RenderColour<uint8_t>;
    case 11:
        return RenderColour<uint16_t>;
    case 4:
        return RenderCmyk<uint8_t>;
    case 13:
        return RenderCmyk<uint16_t>;
    case 9:
        return RenderLab<uint8_t>;
    case 12:
        return RenderLab<uint16_t>;
    default:
        return nullptr;
    }
}

bool RendersFromRgbCache(int colourView)
{
    // These are the colour views that RenderRgbCache can serve from display bytes.
    switch (colourView)
    {
    case 0:
    case 1:
    case 2:
    case 3:
    case 11:
    case 14:
    case 15:
    case 16:
    case 17:
        return true;
    default:
        return false;
    }
}

void RenderRgbCache(const RenderRegion& region, int scale, const RenderTarget& image, const wxRect& rect,
                    int zoomNum, int zoomDen, int colourView)
{
    // The cache holds 8-bit samples, so the 8-bit colour kernel reads it with the region's
    // strides.
    RenderColour<uint8_t>(region, scale, image, rect, zoomNum, zoomDen, colourView);
}

void RenderAlphaSamples(const RenderRegion& region, int bytesPerSample, int channel, int scale,
                        uint8_t* alpha, int alphaRowStride, const wxRect& rect, int zoomNum, int zoomDen)
{
    // The size is ceil(rect / zoomDen) * zoomNum. A width of 100 at 1/3 gives 34, and at 2/1 gives
    // 200.
    const RenderTarget out{alpha, (rect.width + zoomDen - 1) / zoomDen * zoomNum,
                           (rect.height + zoomDen - 1) / zoomDen * zoomNum, alphaRowStride};
    RenderRegion plane = region;
    // The channel is reached by moving the start pointer by whole planes.
    plane.data += channel * region.planeStride;
    // Two-byte samples are copied byte for byte and any other size as one byte.
    if (bytesPerSample == 2)
        RenderCells<2>(plane, scale, out, rect, zoomNum, zoomDen,
                       [](const uint8_t* src, uint8_t* dst) { std::memcpy(dst, src, 2); });
    else
        RenderCells<1>(plane, scale, out, rect, zoomNum, zoomDen,
                       [](const uint8_t* src, uint8_t* dst) { *dst = *src; });
}
