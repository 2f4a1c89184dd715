#pragma once

#include <memory>
#include <string>

class wxFileConfig;

namespace platform::config
{
// The user's settings, and the machine-wide file read beneath them and never written.
std::string SettingsConfigPath();
std::string GlobalSettingsConfigPath();

// The settings as a configuration, its folder made when missing. Values are taken as they
// stand: a "$" in a stored path is not expanded.
std::unique_ptr<wxFileConfig> OpenSettingsConfig();
} // namespace platform::config
