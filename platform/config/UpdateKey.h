#pragma once

#include <string>

namespace platform::config
{
// The update checker's answer, left in the user's state folder: "UpdateAvailable" (1 when an
// update was found) and "UpdateLocation" (its web address).
std::string UpdateKeyPath();

// "UpdateAvailable", 0 when missing or not a number, or when any of the key cannot be read
// (it is left as it is then); with reset, 0 is written over a value that exists.
long ReadUpdateAvailable(bool reset);
// "UpdateLocation", empty when missing or when any of the key cannot be read.
std::string ReadUpdateLocation();

// Writes both values; the file is replaced whole, whatever it held, so a reader never sees half
// of it. False when the new file could not be put in place.
bool WriteUpdateKey(long available, const std::string& location);
} // namespace platform::config
