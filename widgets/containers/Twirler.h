#pragma once

#include <wx/panel.h>
#include <wx/sizer.h>

class TwirlerButton;

// A collapsible section: a caption row with a toggle box, and a content window shown while
// expanded (an alternative window, when given, while collapsed). A click toggles it, lays it out
// and sends a notebook page-changed event upwards, so that an enclosing scroll panel refits.
class Twirler : public wxPanel
{
public:
    Twirler() = default;
    Twirler(wxWindow* parent, wxWindowID id, int indent);

    void Setup(const wxString& label, wxWindow* content, wxWindow* alternative, bool fit, bool expanded,
               bool contentBelow);
    // Sets the state without laying out and without an event.
    void SetExpanded(bool expanded);
    bool IsExpanded() const;
    TwirlerButton* GetButton() const { return button_; }

    bool AcceptsFocusFromKeyboard() const override { return false; }

private:
    void Append(wxWindow* window);
    void OnButtonClicked(wxCommandEvent& event);
    void OnMouse(wxMouseEvent& event) { event.Skip(); }

    int indentLeft_ = 0;
    int indentRight_ = 0;
    bool fit_ = false;
    TwirlerButton* button_ = nullptr;
    wxBoxSizer* sizer_ = nullptr;
    wxWindow* content_ = nullptr;
    wxWindow* alternative_ = nullptr;

    wxDECLARE_DYNAMIC_CLASS(Twirler);
    wxDECLARE_EVENT_TABLE();
};
