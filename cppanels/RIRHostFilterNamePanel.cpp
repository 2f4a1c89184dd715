/*
 * Builds a black panel whose only child is one logo bitmap, and keeps two parallel name lists plus
 * the selected entry name. The logo sits in a horizontal row that is nested at its natural height
 * inside a vertical column, so it fills the width at the top. SetFilterNames replaces both lists
 * and selects through SelectFilter, which is the only place the selection changes. The selection
 * asks for a repaint and nothing else.
 */
#include "cppanels/RIRHostFilterNamePanel.h"

#include <wx/sizer.h>
#include <wx/statbmp.h>

#include "cppanels/art/logo_258x53.xpm"
#include "widgets/draw/SkinPalette.h"

RIRHostFilterNamePanel::RIRHostFilterNamePanel(wxWindow* parent, wxWindowID id, const wxPoint& position,
                                               const wxSize& size, long style, const wxString& name)
    : wxPanel(parent, id, position, size, style, name)
{
    SetForegroundColour(palette::FilterNameText);
    SetBackgroundColour(*wxBLACK);
    auto* logo = new wxStaticBitmap(this, wxWindow::NewControlId(), wxBitmap(logo_258x53_xpm),
                                    wxDefaultPosition, wxDefaultSize, 0, "staticBitmap");
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(logo, 1, wxEXPAND);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(row, 0, wxEXPAND);
    SetSizer(column);
    Layout();
}

RIRHostFilterNamePanel::~RIRHostFilterNamePanel() = default;

void RIRHostFilterNamePanel::SetFilterNames(const wxArrayString& newFilterNames,
                                            const wxArrayString& newDisplayNames)
{
    filterNames_ = newFilterNames;
    displayNames_ = newDisplayNames;
    // Cleared first, so an empty list leaves nothing selected and an old selection is dropped even
    // if the new list still holds it.
    selectedFilter_.clear();
    if (!filterNames_.empty())
        SelectFilter(filterNames_[0]);
}

void RIRHostFilterNamePanel::SelectFilter(const wxString& filterName)
{
    // Index(..., true) compares case-sensitively. An unknown name returns before the assignment,
    // keeping the previous selection and skipping the repaint.
    if (filterNames_.Index(filterName, true) == wxNOT_FOUND)
        return;
    selectedFilter_ = filterName;
    Refresh();
}

// clang-format off
wxBEGIN_EVENT_TABLE(RIRHostFilterNamePanel, wxPanel)
wxEND_EVENT_TABLE()
