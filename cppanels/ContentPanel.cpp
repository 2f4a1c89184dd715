/*
 * Makes the content panel each column section fills; its sizer is already set, so callers add
 * through GetSizer().
 */
#include "cppanels/ContentPanel.h"

#include <wx/panel.h>
#include <wx/sizer.h>

wxPanel* MakeContentPanel(wxWindow* parent)
{
    auto* panel = new wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                              wxBORDER_NONE | wxTAB_TRAVERSAL, "panel");
    panel->SetSizer(new wxBoxSizer(wxVERTICAL));
    return panel;
}
