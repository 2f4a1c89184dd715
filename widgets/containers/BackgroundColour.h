#pragma once

#include <wx/colour.h>

class wxWindow;

// The background colour of the nearest window, `window` itself first and then its parents, whose
// background colour was set explicitly; `window`'s own when none was. Rounded skins fill their
// corners with it so that they blend with whatever they sit on.
wxColour EffectiveBackgroundColour(const wxWindow* window);
