#pragma once

#include "platform/config/SettingsCheck.h"

#include <memory>
#include <string>
#include <vector>

class wxFileConfig;

namespace platform::config
{
// The user's settings, and the machine-wide file read beneath them and never written.
std::string SettingsConfigPath();
std::string GlobalSettingsConfigPath();

// The settings as a configuration, and what could not be read of them.
struct OpenedSettings
{
    std::unique_ptr<wxFileConfig> config;
    std::vector<SettingsFault> faults;
    bool saved = true; // false when the user's file had faults
};

// The settings as a configuration, their folder made when missing. Values are taken as they
// stand: a "$" in a stored path is not expanded. Both files are checked first: a machine-wide
// file with faults is left out, and when the user's has any, the configuration holds what could
// be read and is never saved, so that the user's file stays as it is.
OpenedSettings OpenSettingsConfig(const SwitchNames& isSwitch = {}, const SettingsLimits& limits = {});
} // namespace platform::config
