/*
 * Builds and toggles a collapsible section. Setup stacks the caption row and the content and
 * alternative windows in one vertical sizer, and a click on the button swaps which of them shows.
 * After a click, the section reports its change of size upward as a notebook page-changed event,
 * which an enclosing ScrollPanel handles by refitting.
 */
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
      indentLeft_(indent), indentRight_(indent), sizer_(new wxBoxSizer(wxVERTICAL))
{
    SetSizer(sizer_);
}

void Twirler::Append(wxWindow* window)
{
    // Null windows are skipped, so the content and the alternative are optional.
    if (window)
        sizer_->Add(window, 0, wxEXPAND);
}

void Twirler::Setup(const wxString& label, wxWindow* contentWindow, wxWindow* alternativeWindow, bool fitSize,
                    bool expanded, bool contentBelow)
{
    fit_ = fitSize;
    content_ = contentWindow;
    alternative_ = alternativeWindow;
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    button_ = new TwirlerButton(this, kButtonId, label, expanded);
    button_->SetClickableWhenToggled(true);
    button_->SetValue(expanded);
    row->Add(new Separator(this, wxID_ANY, wxHORIZONTAL, 0, wxDefaultPosition, wxSize(indentLeft_, 2), 0,
                           "separator"),
             0, wxALIGN_CENTER);
    row->Add(button_, 1, wxALIGN_CENTER);
    row->Add(new Separator(this, wxID_ANY, wxHORIZONTAL, 0, wxDefaultPosition, wxSize(indentRight_, 2), 0,
                           "separator"),
             0, wxALIGN_CENTER);
    // contentBelow decides whether the content windows go above or below the caption row.
    if (!contentBelow)
    {
        Append(content_);
        Append(alternative_);
    }
    sizer_->AddSpacer(0);
    sizer_->Add(row, 0, wxEXPAND);
    sizer_->AddSpacer(5);
    if (contentBelow)
    {
        Append(content_);
        Append(alternative_);
    }
    SetExpanded(expanded);
    // With fit set, the minimum size becomes the sizer's minimum with the chosen windows shown.
    if (fit_)
        SetSizeHints(sizer_->GetMinSize());
}

void Twirler::SetExpanded(bool expanded)
{
    if (button_)
        button_->SetValue(expanded);
    // Without content, only the button's state changes.
    if (!content_)
        return;
    content_->Show(expanded);
    if (alternative_)
        alternative_->Show(!expanded);
    InvalidateBestSize();
}

bool Twirler::IsExpanded() const
{
    // Reads the content's visibility, not the button's value.
    return content_ && content_->IsShown();
}

void Twirler::OnButtonClicked(wxCommandEvent&)
{
    // The button's value is flipped here to match the new state.
    button_->SetValue(!button_->GetValue());
    if (content_)
    {
        const bool wasShown = content_->IsShown();
        content_->Show(!wasShown);
        if (alternative_)
            alternative_->Show(wasShown);
        // The windows above size themselves from ours.
        InvalidateBestSize();
    }
    // Tells an enclosing scroll panel that the content changed size.
    wxBookCtrlEvent changed(wxEVT_NOTEBOOK_PAGE_CHANGED, GetId(), 0, 1);
    changed.SetEventObject(this);
    // As a command event it travels up the parent chain unless a handler on the way stops it.
    GetEventHandler()->ProcessEvent(changed);
    // Laid out after the event, which is processed synchronously, so any refit above has already
    // run.
    Layout();
    Refresh();
}
