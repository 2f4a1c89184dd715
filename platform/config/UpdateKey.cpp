#include "platform/config/UpdateKey.h"

#include "platform/config/ConfigPaths.h"

#include <filesystem>

#include <wx/fileconf.h>

namespace platform::config
{
namespace
{
const char kAvailable[] = "UpdateAvailable";
const char kLocation[] = "UpdateLocation";

// wxFileConfig saves through a temporary file renamed over the old one.
std::unique_ptr<wxFileConfig> OpenUpdateKey()
{
    auto config =
        std::make_unique<wxFileConfig>(wxEmptyString, wxEmptyString, wxString::FromUTF8(UpdateKeyPath()),
                                       wxEmptyString, wxCONFIG_USE_LOCAL_FILE);
    config->SetExpandEnvVars(false);
    return config;
}
} // namespace

std::string UpdateKeyPath()
{
    return ProductStateDir() + "/update.conf";
}

long ReadUpdateAvailable(bool reset)
{
    auto key = OpenUpdateKey();
    long available = 0;
    if (!key->Read(kAvailable, &available))
        return 0;
    if (reset)
    {
        key->Write(kAvailable, 0L);
        key->Flush();
    }
    return available;
}

std::string ReadUpdateLocation()
{
    return OpenUpdateKey()->Read(kLocation, wxString()).utf8_string();
}

bool WriteUpdateKey(long available, const std::string& location)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(UpdateKeyPath()).parent_path(), error);
    if (error)
        return false;
    auto key = OpenUpdateKey();
    key->Write(kAvailable, available);
    key->Write(kLocation, wxString::FromUTF8(location));
    return key->Flush();
}
} // namespace platform::config
