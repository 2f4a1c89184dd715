#pragma once

#include "platform/config/CheckedConfig.h"

#include <string>

namespace platform::config
{
// The user's settings, and the machine-wide file read beneath them and never written.
std::string SettingsConfigPath();
std::string GlobalSettingsConfigPath();

// The settings over the machine-wide file as a checked configuration, their folder made when
// missing.
OpenedSettings OpenSettingsConfig(const SwitchNames& isSwitch = {}, const SettingsLimits& limits = {});
} // namespace platform::config
