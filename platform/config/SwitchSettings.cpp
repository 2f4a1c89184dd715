/*
 * Tells whether a lower-case setting name is a switch: one of four fixed names, or any name ending
 * in "dialogstate"; matching is exact, so callers lower the case first.
 */
#include "platform/config/SwitchSettings.h"

#include <algorithm>
#include <iterator>

namespace platform::config
{
bool IsSwitchSetting(std::string_view lowerCaseName)
{
    static constexpr std::string_view kSwitches[] = {"layer", "showloupe", "showwarningdelcp",
                                                     "showwarningreset"};
    return std::find(std::begin(kSwitches), std::end(kSwitches), lowerCaseName) != std::end(kSwitches) ||
           lowerCaseName.ends_with("dialogstate");
}
} // namespace platform::config
