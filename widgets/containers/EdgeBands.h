#pragma once

#include <optional>

#include <wx/gdicmn.h>

// Framed windows paint their right and bottom edges at the window's border. After a resize the
// band where such an edge was (when the window grew) or now is (when it shrank) must be repainted,
// or stale shading stays in the middle. None when that side did not change or shrank to nothing.
std::optional<wxRect> MovedBottomBand(const wxSize& oldSize, const wxSize& newSize, int thickness);
std::optional<wxRect> MovedRightBand(const wxSize& oldSize, const wxSize& newSize, int thickness);
