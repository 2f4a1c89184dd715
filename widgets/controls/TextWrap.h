#pragma once

#include <functional>

#include <wx/string.h>

// The width of a text as it is drawn, in pixels.
using TextWidth = std::function<int(const wxString&)>;

struct WrapLimits
{
    int lineWidth = 0; // lines break at spaces to stay within it
    int widest = 0;    // a word wider than the line takes one of its own, broken only beyond this
    int maxLines = 1;
};

// Breaks a text into lines: at spaces, and inside a word only where one word alone is wider than the
// widest line, as a long file name or path can be. Its own line breaks stay. Lines past the last
// that fits are left out, and the last shown ends with "…".
wxString WrapText(const wxString& text, const WrapLimits& limits, const TextWidth& widthOf);
