/*
 * Builds the preview's info line from the host's image description, and maps an image mode to its
 * colour space.
 */
#include "mainwindow/ImageInfoText.h"

#include <optional>

#include "host/HostCallbacks.h"
#include "qor/text/CodePages.h"
#include "widgets/loc/Localize.h"

wxString FormatImageInfo(const wxString& iso, const wxString& cameraModel, const wxSize& size)
{
    if (iso.empty() && cameraModel.empty())
        return wxString::Format("(%d x %d)", size.x, size.y);
    // Megapixels are shown to one decimal: 6000 x 4000 gives "(24.0" followed by the localized
    // abbreviation.
    const double megapixels = static_cast<double>(size.x) * size.y / 1'000'000.0;
    wxString text = wxString::Format("(%.1f", megapixels) + Localize("@CommonCtrl.Common.MPixAbbrev");
    if (!iso.empty())
        text += ", " + Localize("@CommonCtrl.Common.ISO") + " " + iso;
    if (!cameraModel.empty())
        text += ", " + cameraModel;
    return text + ")";
}

wxString QueryImageInfo(const HostCallbacks* callbacks, wxString* fileName)
{
    if (callbacks == nullptr || callbacks->getImageInfo == nullptr)
        return wxString();
    const char* name = nullptr;
    const char* model = nullptr;
    double iso = 0;
    std::int32_t width = 0, height = 0;
    callbacks->getImageInfo(&name, &iso, &model, &width, &height);
    *fileName = wxString::FromUTF8(qor::text::replaceMalformedUtf8(name != nullptr ? name : ""));
    // The ISO is truncated to an integer and left out when that is 0, so an ISO of 0.5 counts as
    // absent.
    const int wholeIso = static_cast<int>(iso);
    return FormatImageInfo(wholeIso != 0 ? wxString::Format("%d", wholeIso) : wxString(),
                           wxString::FromUTF8(model != nullptr ? model : ""), wxSize(width, height));
}

std::int32_t ImageColourModel(std::int32_t imageMode)
{
    const std::optional<ImageModeInfo> info = FindImageMode(imageMode);
    return info ? info->colourSpace : ColourSpace::RGB;
}
