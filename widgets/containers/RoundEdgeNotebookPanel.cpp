/*
 * Puts the tab strip above the notebook in a vertical sizer: the strip keeps its own height and
 * the notebook takes the rest. Passing the strip to the notebook's constructor links the two,
 * since Notebook::Create calls SetNotebook. The other methods forward to the notebook.
 */
#include "widgets/containers/RoundEdgeNotebookPanel.h"

#include <wx/sizer.h>

#include "widgets/containers/HorizontalRoundEdgeControl.h"
#include "widgets/containers/RoundEdgeNotebook.h"

RoundEdgeNotebookPanel::RoundEdgeNotebookPanel(wxWindow* parent, wxWindowID id, long style)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE | style,
              "panel")
{
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    // The strip has to exist before the notebook, whose constructor links itself to it.
    strip_ = new HorizontalRoundEdgeControl(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0);
    // The notebook gets the caller's id, while the panel itself uses wxID_ANY.
    notebook_ = new RoundEdgeNotebook(this, strip_, id);
    sizer->Add(strip_, 0, wxEXPAND);
    sizer->Add(notebook_, 1, wxEXPAND);
    SetSizer(sizer);
}

void RoundEdgeNotebookPanel::AddPage(wxWindow* page, const wxString& label, bool select)
{
    notebook_->AddPage(page, label, select);
}

void RoundEdgeNotebookPanel::SetSelection(int index)
{
    notebook_->SetSelection(index);
}

void RoundEdgeNotebookPanel::LayoutNotebook()
{
    notebook_->Layout();
}
