#pragma once

#include <wx/bitmap.h>

// The mark at the left of the window's title bar, 142 x 16 with alpha: the icon's ring and dot
// and the program's name, on a transparent ground.
wxBitmap MainWindowTitleMark();
