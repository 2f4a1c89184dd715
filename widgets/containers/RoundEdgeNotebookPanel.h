#pragma once

#include <wx/panel.h>

class HorizontalRoundEdgeControl;
class RoundEdgeNotebook;

// A tabbed area: the round-edge tab strip above a RoundEdgeNotebook, linked to each other.
class RoundEdgeNotebookPanel : public wxPanel
{
public:
    // `id` goes to the notebook, whose page events carry it.
    RoundEdgeNotebookPanel(wxWindow* parent, wxWindowID id, long style);

    void AddPage(wxWindow* page, const wxString& label, bool select);
    void SetSelection(int index);
    void LayoutNotebook();

    RoundEdgeNotebook* GetNotebook() const { return notebook_; }
    HorizontalRoundEdgeControl* GetTabStrip() const { return strip_; }

private:
    HorizontalRoundEdgeControl* strip_ = nullptr;
    RoundEdgeNotebook* notebook_ = nullptr;
};
