#include "app/AppConfig.h"

#include "platform/config/SettingsConfig.h"

#include <wx/fileconf.h>

void InstallRegistryConfig()
{
    delete wxConfigBase::Set(platform::config::OpenSettingsConfig().release());
}

void DeleteRegistryConfig()
{
    delete wxConfigBase::Set(nullptr);
}
