/*
 * Doubles each '&' so the label shows the text unchanged.
 */
#include "widgets/controls/LiteralLabel.h"

#include <wx/control.h>

void SetLiteralLabel(wxControl& label, const wxString& text)
{
    label.SetLabel(wxControl::EscapeMnemonics(text));
}
