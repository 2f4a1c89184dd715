#pragma once

#include <wx/arrstr.h>
#include <wx/panel.h>

// The strip above the control-point column: the product logo on black. It keeps the names of the
// loaded filters and which one is selected; the picture is the same for every filter.
class RIRHostFilterNamePanel : public wxPanel
{
public:
    RIRHostFilterNamePanel(wxWindow* parent, wxWindowID id, const wxPoint& position, const wxSize& size,
                           long style, const wxString& name);
    ~RIRHostFilterNamePanel() override;

    // Entry names and display names, in the same order; selects the first, or nothing when empty.
    void SetFilterNames(const wxArrayString& filterNames, const wxArrayString& displayNames);
    // Case-sensitive; a name that is not among the filter names changes nothing.
    void SelectFilter(const wxString& filterName);
    // The selected entry name, empty when none is.
    const wxString& GetSelectedFilter() const { return selectedFilter_; }

private:
    wxArrayString displayNames_;
    wxArrayString filterNames_;
    wxString selectedFilter_;

    wxDECLARE_EVENT_TABLE();
};
