#include "app/ToolkitStartWithoutGl.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace
{

std::optional<std::string> GlSetting()
{
    const char* value = std::getenv("GDK_GL");
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

void SetGlSetting(const std::optional<std::string>& value)
{
    if (value)
        ::setenv("GDK_GL", value->c_str(), 1);
    else
        ::unsetenv("GDK_GL");
}

} // namespace

// GL is off for the toolkit's start only; what the user set wins, and everything after the start,
// the programs it launches included, sees the environment as it was.
TEST(ToolkitStartWithoutGl, SwitchesGlOffDuringTheStartOnlyAndKeepsTheUsersSetting)
{
    const std::optional<std::string> outside = GlSetting();
    struct Case
    {
        std::optional<std::string> before, during;
    };
    for (const Case& c : {Case{std::nullopt, "disable"}, Case{"always", "always"}, Case{"", ""}})
    {
        SCOPED_TRACE(c.before.value_or("(unset)"));
        SetGlSetting(c.before);
        {
            const ToolkitStartWithoutGl start;
            EXPECT_EQ(GlSetting(), c.during);
        }
        EXPECT_EQ(GlSetting(), c.before);
    }
    SetGlSetting(outside);
}
