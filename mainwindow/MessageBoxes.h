#pragma once

#include <wx/string.h>

class wxWindow;

// The main window's question and error boxes.

// Yes (wxID_YES) without asking when ask is false or the configuration value under key is false;
// otherwise the answer. With a key the box offers not to ask again: Yes with it ticked writes false
// under the key.
int AskQuestion(wxWindow* parent, const wxString& text, const wxString& key, bool ask);
void ShowError(wxWindow* parent, const wxString& text);
// Opens a browsable address in a browser; without one, an error box gives the address to the user.
void OpenInBrowserOrShow(wxWindow* parent, const wxString& address);
