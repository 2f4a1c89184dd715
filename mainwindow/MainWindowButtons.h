#pragma once

#include <cstdint>

#include "widgets/controls/DialogButtonPanel.h"

// The main window's button row. With more than one image OK names the count and the navigation is
// shown; with none there is nothing to finish, so OK starts disabled.
DialogButtonSpecMap MainWindowButtonSpecs(std::int32_t imageCount, bool withBrush);
inline bool ShowsImageNavigation(std::int32_t imageCount)
{
    return imageCount > 1;
}
