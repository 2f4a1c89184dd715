#pragma once

#include <optional>
#include <vector>

#include <wx/gdicmn.h>

class wxConfigBase;

// Restoring a frame's saved rectangle on the displays there are now: rescaled when the primary
// display changed size, kept inside the work area and on the monitors, else a centred default.

// What the configuration held; a value that was missing, unparsable or outside 32 bits is absent.
struct StoredGeometry
{
    std::optional<long long> x, y, width, height;
    std::optional<long long> displayWidth, displayHeight;
};

struct DisplayLayout
{
    wxSize primary;               // the primary display's size
    wxRect workArea;              // the primary display without the task bar
    std::vector<wxRect> monitors; // together, the desktop
};

// The rectangle to use. Defaults up to 1 are fractions of the primary display.
wxRect RestoreGeometryRect(const StoredGeometry& stored, const DisplayLayout& layout, const wxSize& minimum,
                           double defaultWidth, double defaultHeight);

// Reads the keys under `prefix`; with "DialogState" true, the size comes from "DialogOWidth" and
// "DialogOHeight".
StoredGeometry ReadStoredGeometry(wxConfigBase& config, const wxString& prefix);

// The displays of this session.
DisplayLayout CurrentDisplayLayout();
