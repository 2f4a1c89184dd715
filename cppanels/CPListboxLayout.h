#pragma once

#include <optional>
#include <vector>

#include <wx/gdicmn.h>
#include <wx/string.h>

#include "cppanels/CPListboxRow.h"

// The geometry of the control-point list, in client pixels, apart from its window.
namespace CPListboxLayout
{
inline constexpr int frame = 1;
inline constexpr int rowHeight = 18;
inline constexpr int firstRowTop = 27; // below the header icon and its gap
inline constexpr int boxSize = 10;
inline const wxSize headerButtonSize{13, 14};
inline const wxSize swatchSize{5, 12};
inline constexpr int headerIconWidth = 12;

wxRect HeaderButtonRect(int clientWidth);
wxPoint HeaderIconPosition(int clientWidth);

// Lays out every row for the client width and the text height, and returns one hit rectangle per
// row: the label area of a visible row, an empty band for a hidden one.
std::vector<wxRect> LayoutRows(std::vector<CPListboxRow>& rows, int clientWidth, int textHeight);

// Height for the visible rows, never below three rows' worth.
int BestHeight(int visibleRows);

// The n of "name[n]" for exactly this name; nothing for any other key.
std::optional<int> IndexOfKey(const wxString& key, const wxString& name);
// A whole text of an optional sign and decimal digits that fits an int.
std::optional<int> ParseDecimalInteger(const wxString& text);
} // namespace CPListboxLayout
