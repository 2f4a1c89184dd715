/*
 * Lends a 32-bit bitmap's raw pixels to a callback for the duration of the call, through the
 * toolkit's alpha pixel access.
 */
#include "widgets/draw/RgbaPixels.h"

#include <wx/bitmap.h>
#include <wx/rawbmp.h>

// The build fails unless the bytes are in R, G, B, A order, the order RgbaPixels::At users rely
// on.
static_assert(wxAlphaPixelFormat::RED == 0 && wxAlphaPixelFormat::GREEN == 1 &&
                  wxAlphaPixelFormat::BLUE == 2 && wxAlphaPixelFormat::ALPHA == 3,
              "RgbaPixels expects the toolkit's R, G, B, A byte order");

bool AccessRgbaPixels(wxBitmap& bitmap, const std::function<void(const RgbaPixels&)>& use)
{
    // Any other depth returns false without calling use.
    if (!bitmap.IsOk() || bitmap.GetDepth() != 32)
        return false;
    wxAlphaPixelData data(bitmap);
    if (!data)
        return false;
    use(RgbaPixels{data.GetPixels().m_ptr, data.GetWidth(), data.GetHeight(), data.GetRowStride()});
    return true;
}
