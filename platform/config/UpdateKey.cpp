#include "platform/config/UpdateKey.h"

#include "platform/config/CheckedConfig.h"
#include "platform/config/ConfigFileReplacement.h"
#include "platform/config/ConfigPaths.h"

#include <memory>
#include <optional>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace platform::config
{
namespace
{
const char kAvailable[] = "UpdateAvailable";
const char kLocation[] = "UpdateLocation";

// The checker's last answer; none when any of the key cannot be read, since the program only
// ever writes it whole: what is left of a damaged answer is no answer.
std::unique_ptr<wxFileConfig> ReadableUpdateKey()
{
    OpenedSettings key = OpenCheckedConfig(UpdateKeyPath(), {}, {}, {});
    if (!key.faults.empty())
        return nullptr;
    return std::move(key.config);
}
} // namespace

std::string UpdateKeyPath()
{
    return ProductStateDir() + "/update.conf";
}

long ReadUpdateAvailable(bool reset)
{
    const std::unique_ptr<wxFileConfig> key = ReadableUpdateKey();
    long available = 0;
    if (!key || !key->Read(kAvailable, &available))
        return 0;
    if (reset)
        WriteUpdateKey(0, key->Read(kLocation, wxString()).utf8_string());
    return available;
}

std::string ReadUpdateLocation()
{
    const std::unique_ptr<wxFileConfig> key = ReadableUpdateKey();
    return key ? key->Read(kLocation, wxString()).utf8_string() : std::string();
}

bool WriteUpdateKey(long available, const std::string& location)
{
    // Written afresh, never merged with what the file held; a failure is the answer, not a
    // message of the toolkit's.
    wxLogNull quiet;
    wxMemoryInputStream nothing(nullptr, 0);
    wxFileConfig key(nothing, wxConvUTF8);
    key.Write(kAvailable, available);
    key.Write(kLocation, wxString::FromUTF8(location));
    const std::optional<std::string> text = ConfigText(key);
    return text && ReplaceConfigFile(UpdateKeyPath(), *text) == imaging::ImagingStatus::Ok;
}
} // namespace platform::config
