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

    RoundEdgeNotebook* GetNotebook() const { return notebook; }
    HorizontalRoundEdgeControl* GetTabStrip() const { return strip; }

private:
    HorizontalRoundEdgeControl* strip = nullptr;
    RoundEdgeNotebook* notebook = nullptr;
};
