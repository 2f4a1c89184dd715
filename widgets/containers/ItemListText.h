#pragma once

#include <wx/arrstr.h>

// Splits a semicolon-separated item list. A trailing semicolon adds no item; two semicolons in a
// row end the list with one item that keeps the rest, its leading semicolon included.
wxArrayString SplitItemList(const wxString& text);
