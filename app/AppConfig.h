#pragma once

// The settings file as the process-wide configuration, and its removal at shut-down (which saves it).
void InstallRegistryConfig();
void DeleteRegistryConfig();
