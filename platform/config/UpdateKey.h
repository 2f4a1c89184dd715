#pragma once

#include <string>

namespace platform::config
{
// The update checker's answer, left in the user's state folder: "UpdateAvailable" (1 when an
// update was found) and "UpdateLocation" (its web address).
std::string UpdateKeyPath();

// "UpdateAvailable", 0 when missing or not a number; with reset, 0 is written over a value
// that exists.
long ReadUpdateAvailable(bool reset);
// "UpdateLocation", empty when missing.
std::string ReadUpdateLocation();

// Writes both values; the file is replaced whole, so a reader never sees half of it.
bool WriteUpdateKey(long available, const std::string& location);
} // namespace platform::config
