#include "mainwindow/ImagesToWrite.h"

#include <algorithm>

#include <wx/filename.h>

#include "params/DynamicParameters.h"
#include "params/RegisterHostParameters.h"
#include "widgets/loc/Localize.h"

namespace
{
// The values that change pixels are the filter's registered ones; the rest is the window's state.
const wxString FilterValues = "qor::Pinx.";

bool SameValue(const DynamicParameters& defaults, const DynamicParameters& image, const wxString& name)
{
    std::int32_t defaultInt = 0, imageInt = 0;
    if (defaults.GetInt(name, &defaultInt))
        return image.GetInt(name, &imageInt) && imageInt == defaultInt;
    double defaultDouble = 0, imageDouble = 0;
    if (defaults.GetDouble(name, &defaultDouble))
        return image.GetDouble(name, &imageDouble) && imageDouble == defaultDouble;
    return false;
}

wxString FileNameOf(const std::string& path)
{
    return wxFileName(wxString::FromUTF8(path)).GetFullName();
}

wxString JoinedNames(const wxArrayString& names)
{
    wxString list;
    for (const wxString& name : names)
        list += (list.empty() ? "" : "\n") + name;
    return list;
}
} // namespace

bool LeavesImageUnchanged(const ParameterBlock* settings)
{
    if (settings == nullptr)
        return true;
    DynamicParameters defaults;
    RegisterHostParameters(&defaults);
    DynamicParameters image;
    RegisterHostParameters(&image);
    // A block the store refuses cannot be judged: the writer decides what becomes of it.
    if (image.ApplyBlock(settings, false) != BlockStatus::Ok)
        return false;
    for (ParameterIterator it = defaults.BeginWithPrefix(FilterValues); it != defaults.End(); ++it)
        if (!SameValue(defaults, image, it.GetName()))
            return false;
    return true;
}

bool ImagesToWrite::Any() const
{
    return std::find(passOver.begin(), passOver.end(), false) != passOver.end();
}

ImagesToWrite ChooseImagesToWrite(const ImageParametersList& images,
                                  const std::function<bool(const ImageParameters&)>& loadFailed)
{
    ImagesToWrite choice;
    for (const auto& image : images)
    {
        const bool failed = loadFailed(*image);
        if (failed)
            choice.notLoaded.Add(FileNameOf(image->path));
        choice.passOver.push_back(failed || LeavesImageUnchanged(image->settingsBlock));
    }
    return choice;
}

wxArrayString ImageFileNames(const ImageParametersList& images, const std::vector<std::int32_t>& indexes)
{
    wxArrayString names;
    for (const std::int32_t index : indexes)
        if (index >= 0 && static_cast<std::size_t>(index) < images.size())
            names.Add(FileNameOf(images[static_cast<std::size_t>(index)]->path));
    return names;
}

wxString UnwrittenImagesMessage(const wxArrayString& notWritten, const wxArrayString& notLoaded)
{
    wxString message;
    if (!notWritten.empty())
    {
        message = Localize("@RIRHost.WarningsErrors.ImagesNotWritten");
        message.Replace("%fileList", JoinedNames(notWritten));
    }
    if (!notLoaded.empty())
    {
        wxString passedOver = Localize("@RIRHost.WarningsErrors.ImagesNotLoaded");
        passedOver.Replace("%fileList", JoinedNames(notLoaded));
        message += (message.empty() ? "" : "\n\n") + passedOver;
    }
    return message;
}
