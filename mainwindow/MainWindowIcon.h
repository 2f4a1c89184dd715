#pragma once

#include <wx/icon.h>

// The program's icon, drawn here so it needs no resource: a ring with a point on a dark tile.
wxIcon MainWindowIcon();
