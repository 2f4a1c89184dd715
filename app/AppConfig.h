#pragma once

#include "platform/config/ConfigFileReplacement.h"

#include <string>

// The settings file as the process-wide configuration, and its removal at shut-down (which saves
// it). Installing answers what could not be read of the settings, as a message; empty when all was.
// A save that fails is told to `report`, once for each cause.
std::string InstallRegistryConfig(platform::config::SaveFailureReport report = {});
void DeleteRegistryConfig();
