#pragma once

#include <map>

#include <wx/string.h>

// The main window's map from a routed control's window id to the dotted parameter name it edits;
// its one control handler tells the controls apart by these names.
using ControlIdNames = std::map<int, wxString>;
