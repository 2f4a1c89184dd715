#include "mainwindow/ImagesToWrite.h"

#include <algorithm>
#include <cstring>

#include <wx/arrstr.h>
#include <wx/filename.h>

#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"
#include "widgets/loc/Localize.h"

namespace
{
// The values that change pixels are the filter's; the rest is the window's state.
const wxString FilterValues = "qor::Pinx.";
const wxString Curves = FilterValues + "LevelsAndCurves.";

bool SameValue(const DynamicParameters& first, const DynamicParameters& second, const wxString& name)
{
    std::int32_t firstInt = 0, secondInt = 0;
    if (first.GetInt(name, &firstInt))
        return second.GetInt(name, &secondInt) && secondInt == firstInt;
    double firstDouble = 0, secondDouble = 0;
    if (first.GetDouble(name, &firstDouble))
        return second.GetDouble(name, &secondDouble) && secondDouble == firstDouble;
    PinxHandle firstPoint{}, secondPoint{};
    if (first.GetHandle(name, &firstPoint))
        return second.GetHandle(name, &secondPoint) &&
               std::memcmp(&firstPoint, &secondPoint, sizeof(PinxHandle)) == 0;
    // Missing from both: the filter takes its default either way.
    return !second.GetInt(name, &secondInt) && !second.GetDouble(name, &secondDouble) &&
           !second.GetHandle(name, &secondPoint);
}

// The names the filter reads beyond the registered ones: the points and the curves' points, as
// many as their counts say.
std::vector<wxString> CountedNames(const DynamicParameters& settings)
{
    std::vector<wxString> names;
    for (std::int32_t i = 0; i < settings.GetIntValue(FilterValues + "HandleCount"); ++i)
        names.push_back(wxString::Format("%sHandle[%d]", FilterValues, i));
    for (const char* channel : {"RGB", "R", "G", "B"})
        for (std::int32_t i = 0; i < settings.GetIntValue(Curves + "Number_CP_" + channel); ++i)
            for (const char* axis : {"_x", "_y"})
                names.push_back(wxString::Format("%sCP_%s[%d]%s", Curves, channel, i, axis));
    return names;
}

// The store the filter would read the settings from; false for a block the store refuses.
bool ReadSettings(const ParameterBlock* block, DynamicParameters& settings)
{
    RegisterHostParameters(&settings);
    return block == nullptr || settings.ApplyBlock(block, false) == BlockStatus::Ok;
}

wxString FileNameOf(const std::string& path)
{
    return wxFileName(wxString::FromUTF8(path)).GetFullName();
}

void AddList(wxString& message, const char* key, const wxArrayString& names)
{
    if (names.empty())
        return;
    wxString list;
    for (const wxString& name : names)
        list += (list.empty() ? "" : "\n") + name;
    wxString part = Localize(key);
    part.Replace("%fileList", list);
    message += (message.empty() ? "" : "\n\n") + part;
}
} // namespace

bool LeavesFileAsItIs(const ParameterBlock* fileSettings, const ParameterBlock* settings)
{
    DynamicParametersHostRIR file;
    DynamicParametersHostRIR image;
    // A block the store refuses cannot be judged: the writer decides what becomes of it.
    if (!ReadSettings(fileSettings, file) || !ReadSettings(settings, image))
        return false;
    DynamicParameters defaults;
    RegisterHostParameters(&defaults);
    for (ParameterIterator it = defaults.BeginWithPrefix(FilterValues); it != defaults.End(); ++it)
        if (!SameValue(file, image, it.GetName()))
            return false;
    // The counts agree: the same names are counted on both sides.
    const std::vector<wxString> counted = CountedNames(image);
    return std::all_of(counted.begin(), counted.end(),
                       [&](const wxString& name) { return SameValue(file, image, name); });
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
            choice.notLoaded.push_back(static_cast<std::int32_t>(choice.passOver.size()));
        choice.passOver.push_back(failed || LeavesFileAsItIs(image->writtenSettings, image->settingsBlock));
    }
    return choice;
}

wxString UnwrittenImagesMessage(const ImageParametersList& images,
                                const std::vector<std::int32_t>& notWritten,
                                const std::vector<std::int32_t>& notLoaded)
{
    wxArrayString gone;
    // A missing file is never called unchanged: it is named apart.
    auto names = [&](const std::vector<std::int32_t>& indexes)
    {
        wxArrayString present;
        for (const std::int32_t index : indexes)
            if (index >= 0 && static_cast<std::size_t>(index) < images.size())
            {
                const ImageParameters& image = *images[static_cast<std::size_t>(index)];
                (FileIdentityOf(image.path).Exists() ? present : gone).Add(FileNameOf(image.path));
            }
        return present;
    };
    wxString message;
    AddList(message, "@RIRHost.WarningsErrors.ImagesNotWritten", names(notWritten));
    AddList(message, "@RIRHost.WarningsErrors.ImagesNotLoaded", names(notLoaded));
    AddList(message, "@RIRHost.WarningsErrors.ImagesGone", gone);
    return message;
}
