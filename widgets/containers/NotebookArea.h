#pragma once

#include <wx/panel.h>

class RoundEdgeNotebook;

// The light frame around one page of a RoundEdgeNotebook: shaded top, left and bottom edges, the
// body running to the right border, the page inset by the given margins.
class NotebookArea : public wxPanel
{
public:
    NotebookArea(RoundEdgeNotebook* notebook, wxWindow* page, int top, int left, int right, int bottom);

    void Draw(wxDC& dc) const;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void OnPaint(wxPaintEvent& event);
    void OnEraseBackground(wxEraseEvent&) {}

    wxDECLARE_EVENT_TABLE();
};
