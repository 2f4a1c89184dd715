#pragma once

#include "platform/config/SettingsCheck.h"

#include <memory>
#include <string>
#include <vector>

class wxFileConfig;

namespace platform::config
{
// A configuration, and what could not be read of its files.
struct OpenedSettings
{
    std::unique_ptr<wxFileConfig> config;
    std::vector<SettingsFault> faults;
    bool saved = true; // false when the user's file had faults
};

// The user's configuration file over a machine-wide one (none when its path is empty), both
// checked first and read as UTF-8: a machine-wide file with faults is left out, and when the
// user's has any, the configuration holds what could be read and is never saved, so that the file
// stays as it is; else a save replaces the file in one step. Values are taken as they stand: a "$"
// in a stored path is not expanded.
OpenedSettings OpenCheckedConfig(const std::string& path, const std::string& machineWidePath,
                                 const SwitchNames& isSwitch, const SettingsLimits& limits);
} // namespace platform::config
