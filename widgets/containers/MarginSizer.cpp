/*
 * Nests a horizontal row of left spacer, stretched content and right spacer inside a vertical
 * column of top spacer, row and bottom spacer. The window takes the column through SetSizer.
 */
#include "widgets/containers/MarginSizer.h"

#include <wx/sizer.h>
#include <wx/window.h>

void SetMarginSizer(wxWindow* window, wxWindow* content, int top, int left, int right, int bottom)
{
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(left);
    if (content)
        row->Add(content, 1, wxEXPAND);
    row->AddSpacer(right);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddSpacer(top);
    column->Add(row, 1, wxEXPAND);
    column->AddSpacer(bottom);
    window->SetSizer(column);
}
