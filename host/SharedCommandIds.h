#pragma once

// Command ids that the writer's dialog and the main window share: a dialog or the window ends
// with the id of the command that ended it, so each id has one value everywhere.
namespace SharedCommandId
{
inline constexpr int Ok = 5100;
inline constexpr int Cancel = 5101;
inline constexpr int UpdateAvailable = 5114;
} // namespace SharedCommandId
