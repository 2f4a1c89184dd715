#include "widgets/containers/RoundEdgeNotebookPanel.h"

#include <wx/sizer.h>

#include "widgets/containers/HorizontalRoundEdgeControl.h"
#include "widgets/containers/RoundEdgeNotebook.h"

RoundEdgeNotebookPanel::RoundEdgeNotebookPanel(wxWindow* parent, wxWindowID id, long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | style,
              "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    strip = new HorizontalRoundEdgeControl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    notebook = new RoundEdgeNotebook(this, strip, id);
    sizer->Add(strip, 0, wxEXPAND);
    sizer->Add(notebook, 1, wxEXPAND);
    SetSizer(sizer);
}

void RoundEdgeNotebookPanel::AddPage(wxWindow* page, const wxString& label, bool select)
{
    notebook->AddPage(page, label, select);
}

void RoundEdgeNotebookPanel::SetSelection(int index)
{
    notebook->SetSelection(index);
}

void RoundEdgeNotebookPanel::LayoutNotebook()
{
    notebook->Layout();
}
