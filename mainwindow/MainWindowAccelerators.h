#pragma once

#include <vector>

#include <wx/accel.h>

// The keyboard shortcuts of the main window. Entries with the same key come first with the more
// specific modifiers so Control+Alt+0 is not taken by Control+0.
std::vector<wxAcceleratorEntry> MainWindowAccelerators();
