#include "params/ColorParam.h"

#include <array>

#include <wx/config.h>

#include "params/ValueText.h"

namespace ParamObjects
{
namespace
{
// A colour that was never set has no channels to ask for; it counts as black.
std::array<std::uint8_t, 3> Channels(const wxColour& colour)
{
    if (!colour.IsOk())
        return {0, 0, 0};
    return {colour.Red(), colour.Green(), colour.Blue()};
}
} // namespace

int ColorParam::SetFromText(const wxString& text, bool notify)
{
    std::int32_t rgb[3];
    if (!ParseIntTokens(text, rgb))
        return ResultRefused;
    // Each channel keeps the low 8 bits of its number.
    value = wxColour(std::uint8_t(rgb[0]), std::uint8_t(rgb[1]), std::uint8_t(rgb[2]));
    const auto channels = Channels(value);
    NotifyComponentsFromText(notify, {{"r", channels[0]}, {"g", channels[1]}, {"b", channels[2]}});
    return ResultOk;
}

void ColorParam::WriteConfig(wxConfigBase* config, const wxString& key) const
{
    if (config == nullptr)
        return;
    const auto channels = Channels(value);
    config->Write(key, wxString::Format("(%d,%d,%d)", channels[0], channels[1], channels[2]));
}

void ColorParam::WriteRecordValue(std::uint8_t* out) const
{
    const auto channels = Channels(value);
    std::copy(channels.begin(), channels.end(), out);
}

bool ColorParam::ReadRecordValue(RecordValue in)
{
    if (!RecordValueFits(in))
        return false;
    value = wxColour(in[0], in[1], in[2]);
    return true;
}
} // namespace ParamObjects
