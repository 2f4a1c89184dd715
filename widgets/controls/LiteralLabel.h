#pragma once

#include <wx/string.h>

class wxControl;

// Shows a text from outside (an address, a file name, a path) on a label exactly as it is: a label
// takes each '&' for a mnemonic and drops it.
void SetLiteralLabel(wxControl& label, const wxString& text);
