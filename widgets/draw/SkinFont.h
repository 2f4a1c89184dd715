#pragma once

#include <wx/font.h>

// The skins' text: Arial (Liberation Sans where Arial is not installed), upright. Heights are
// character (em) heights in pixels, as the skins are drawn in pixels; GTK takes font sizes in points.
wxFont MakeSkinFont(const wxFont& base, double characterPixels, bool bold = false);
