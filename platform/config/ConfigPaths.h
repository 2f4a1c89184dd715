#pragma once

#include <filesystem>
#include <memory>
#include <string>

class wxFileConfig;

namespace platform::config
{
// The XDG base folders, from the environment when it holds an absolute path (the XDG rule: a
// relative value is ignored), else their defaults under $HOME.
std::string ConfigHome();
std::string StateHome();

// Makes the folder and every missing one above it with mode 0700, as the XDG rules ask of the
// folders a program makes for its settings and state: what they hold tells what a user worked on.
// 0 when the folder is there, else the errno value of the first that could not be made.
int MakePrivateFolders(const std::filesystem::path& folder);

// Where the product key lives: "InstallDir" and "PerformanceLog".
std::string ProductConfigPath();
// The product's per-user state folder: the performance log and the update key.
std::string ProductStateDir();

// The product key as a checked configuration. Values are taken as they stand: a "$" in a stored
// path is not expanded.
std::unique_ptr<wxFileConfig> OpenProductConfig();
} // namespace platform::config
