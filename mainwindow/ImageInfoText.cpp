#include "mainwindow/ImageInfoText.h"

#include <optional>

#include "widgets/loc/Localize.h"

wxString FormatImageInfo(const wxString& iso, const wxString& cameraModel, const wxSize& size)
{
    if (iso.empty() && cameraModel.empty())
        return wxString::Format("(%d x %d)", size.x, size.y);
    const double megapixels = static_cast<double>(size.x) * size.y / 1'000'000.0;
    wxString text = wxString::Format("(%.1f", megapixels) + Localize("@CommonCtrl.Common.MPixAbbrev");
    if (!iso.empty())
        text += ", " + Localize("@CommonCtrl.Common.ISO") + " " + iso;
    if (!cameraModel.empty())
        text += ", " + cameraModel;
    return text + ")";
}

std::int32_t ImageColourModel(std::int32_t imageMode)
{
    const std::optional<ImageModeInfo> info = FindImageMode(imageMode);
    return info ? info->colourSpace : ColourSpace::RGB;
}
