#pragma once

#include <string>

// The settings file as the process-wide configuration, and its removal at shut-down (which saves
// it). Installing answers what could not be read of the settings, as a message; empty when all was.
std::string InstallRegistryConfig();
void DeleteRegistryConfig();
