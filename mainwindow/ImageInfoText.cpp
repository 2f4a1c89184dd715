#include "mainwindow/ImageInfoText.h"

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
    switch (imageMode)
    {
    case 1:
    case 10:
        return GreyColourModel;
    case 4:
    case 13:
        return 1;
    case 9:
    case 12:
        return 3;
    default:
        return 0;
    }
}
