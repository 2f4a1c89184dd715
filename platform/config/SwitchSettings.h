#pragma once

#include <string_view>

namespace platform::config
{
// Whether the program reads the setting of this name, in lower case, as true or false: the
// toolkit complains of any other number there.
bool IsSwitchSetting(std::string_view lowerCaseName);
} // namespace platform::config
