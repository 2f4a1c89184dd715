#pragma once

#include <vector>

#include <wx/panel.h>
#include <wx/sizer.h>

#include "widgets/containers/NotebookControlInterface.h"
#include "widgets/containers/NotebookInterface.h"

// A panel that stacks its pages and shows one at a time; a separate selector names the pages.
// Page changes send the toolkit's notebook changing (vetoable) and changed events, except the
// very first selection.
class Notebook : public wxPanel, public NotebookInterface
{
public:
    Notebook(wxWindow* parent, NotebookControlInterface* tabControl, wxWindowID id);

    bool Create(wxWindow* parent, NotebookControlInterface* tabControl, wxWindowID id, const wxPoint& pos,
                const wxSize& size, long style, const wxString& name);

    // The window kept as the page for `page`: the page itself, reparented into the container.
    virtual wxWindow* AdoptPage(wxWindow* page);

    void AddPage(wxWindow* page, const wxString& label, bool select);
    // Shows page `index` and tells the selector the page actually shown, also after a veto.
    void SetSelection(int index);
    int GetSelection() const { return current_; }
    int GetPageCount() const { return static_cast<int>(pages_.size()); }

    void SelectPage(int index) override;

protected:
    Notebook() = default;

private:
    bool SendPageEvent(wxEventType type, int selection, int oldSelection);

    std::vector<wxWindow*> pages_;
    wxBoxSizer* sizer_ = nullptr;
    NotebookControlInterface* tabControl_ = nullptr;
    int current_ = -1;
};
