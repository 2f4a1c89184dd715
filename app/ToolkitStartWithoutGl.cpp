/*
 * Sets `GDK_GL` to "disable" only when it is unset, and unsets it on destruction only if this
 * object set it.
 */
#include "app/ToolkitStartWithoutGl.h"

#include <cstdlib>

namespace
{
// Read once, as GDK starts.
constexpr const char* kGlSetting = "GDK_GL";
} // namespace

ToolkitStartWithoutGl::ToolkitStartWithoutGl()
    : set_(std::getenv(kGlSetting) == nullptr && ::setenv(kGlSetting, "disable", 0) == 0)
{
}

ToolkitStartWithoutGl::~ToolkitStartWithoutGl()
{
    if (set_)
        ::unsetenv(kGlSetting);
}
