#include "widgets/containers/Twirler.h"

#include <wx/bookctrl.h>

#include "widgets/containers/TwirlerButton.h"
#include "widgets/controls/Separator.h"

namespace
{
constexpr wxWindowID kButtonId = 1000;
}

wxIMPLEMENT_DYNAMIC_CLASS(Twirler, wxPanel);

// clang-format off
wxBEGIN_EVENT_TABLE(Twirler, wxPanel)
    EVT_BUTTON(kButtonId, Twirler::OnButtonClicked)
    EVT_MOUSE_EVENTS(Twirler::OnMouse)
wxEND_EVENT_TABLE()
    // clang-format on

    Twirler::Twirler(wxWindow* parent, wxWindowID id, int indent)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxNO_BORDER | wxTAB_TRAVERSAL, "twirler"),
      indentLeft(indent), indentRight(indent), sizer(new wxBoxSizer(wxVERTICAL))
{
    SetSizer(sizer);
}

void Twirler::Append(wxWindow* window)
{
    if (window)
        sizer->Add(window, 0, wxEXPAND);
}

void Twirler::Setup(const wxString& label, wxWindow* contentWindow, wxWindow* alternativeWindow, bool fitSize,
                    bool expanded, bool contentBelow)
{
    fit = fitSize;
    content = contentWindow;
    alternative = alternativeWindow;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    button = new TwirlerButton(this, kButtonId, label, expanded);
    button->SetClickableWhenToggled(true);
    button->SetValue(expanded);
    row->Add(new Separator(this, wxID_ANY, wxHORIZONTAL, 0, wxDefaultPosition, wxSize(indentLeft, 2), 0,
                           "separator"),
             0, wxALIGN_CENTER);
    row->Add(button, 1, wxALIGN_CENTER);
    row->Add(new Separator(this, wxID_ANY, wxHORIZONTAL, 0, wxDefaultPosition, wxSize(indentRight, 2), 0,
                           "separator"),
             0, wxALIGN_CENTER);
    if (!contentBelow)
    {
        Append(content);
        Append(alternative);
    }
    sizer->AddSpacer(0);
    sizer->Add(row, 0, wxEXPAND);
    sizer->AddSpacer(5);
    if (contentBelow)
    {
        Append(content);
        Append(alternative);
    }
    SetExpanded(expanded);
    if (fit)
        SetSizeHints(sizer->GetMinSize());
}

void Twirler::SetExpanded(bool expanded)
{
    if (button)
        button->SetValue(expanded);
    if (!content)
        return;
    content->Show(expanded);
    if (alternative)
        alternative->Show(!expanded);
    InvalidateBestSize();
}

bool Twirler::IsExpanded() const
{
    return content && content->IsShown();
}

void Twirler::OnButtonClicked(wxCommandEvent&)
{
    button->SetValue(!button->GetValue());
    if (content)
    {
        const bool wasShown = content->IsShown();
        content->Show(!wasShown);
        if (alternative)
            alternative->Show(wasShown);
        // The windows above size themselves from ours.
        InvalidateBestSize();
    }
    // Tells an enclosing scroll panel that the content changed size.
    wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, GetId(), 0, 1);
    changed.SetEventObject(this);
    GetEventHandler()->ProcessEvent(changed);
    Layout();
    Refresh();
}
