/*
 * Keeps the pages in order in pages_ and in a vertical sizer, and only the current page is shown.
 * Create links the selector back to this container, and AddPage adopts the page, adds a tab and
 * hides the page unless it is selected. Picks from the selector arrive at SelectPage, while
 * SetSelection also passes the resulting page back to the selector. If the changing event is
 * vetoed, the old page stays and its tab is marked again.
 */
#include "widgets/containers/Notebook.h"

#include <stdexcept>

#include <wx/notebook.h>

Notebook::Notebook(wxWindow* parent, NotebookControlInterface* tabControl, wxWindowID id)
{
    Create(parent, tabControl, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL | wxBORDER_NONE,
           "notebook");
}

bool Notebook::Create(wxWindow* parent, NotebookControlInterface* control, wxWindowID id, const wxPoint& pos,
                      const wxSize& size, long style, const wxString& name)
{
    // The check comes before any window exists, so a missing selector leaves nothing half-built.
    if (!control)
        throw std::invalid_argument("a notebook needs a page selector");
    if (!wxPanel::Create(parent, id, pos, size, style, name))
        return false;
    tabControl_ = control;
    sizer_ = new wxBoxSizer(wxVERTICAL);
    tabControl_->SetNotebook(this);
    SetSizer(sizer_);
    return true;
}

wxWindow* Notebook::AdoptPage(wxWindow* page)
{
    if (page->GetParent() != this)
        page->Reparent(this);
    return page;
}

void Notebook::AddPage(wxWindow* page, const wxString& label, bool select)
{
    // The index is read before the page is stored, so it is the new page's position.
    const int index = GetPageCount();
    wxWindow* window = AdoptPage(page);
    pages_.push_back(window);
    tabControl_->AddTab(label);
    if (!select)
        window->Hide();
    sizer_->Add(window, 0, wxEXPAND);
    if (select)
        SetSelection(index);
}

void Notebook::SetSelection(int index)
{
    SelectPage(index);
    // Passes current_ rather than index, so after a veto or an ignored index the selector still
    // marks the page that is shown.
    tabControl_->SelectTab(current_);
}

void Notebook::SelectPage(int index)
{
    // A repeated or out-of-range index does nothing. While current_ is still -1 nothing is hidden
    // and no events are sent.
    if (index == current_ || index < 0 || index >= GetPageCount())
        return;
    const int old = current_;
    if (old >= 0)
    {
        if (!SendPageEvent(wxEVT_NOTEBOOK_PAGE_CHANGING, index, old))
        {
            tabControl_->SelectTab(old);
            return;
        }
        // The old page is hidden only after the change is allowed.
        pages_[old]->Hide();
    }
    current_ = index;
    pages_[index]->Show();
    Layout();
    if (old >= 0)
        SendPageEvent(wxEVT_NOTEBOOK_PAGE_CHANGED, current_, old);
}

bool Notebook::SendPageEvent(wxEventType type, int selection, int oldSelection)
{
    wxNotebookEvent event(type, GetId(), selection, oldSelection);
    GetEventHandler()->ProcessEvent(event);
    return event.IsAllowed();
}
