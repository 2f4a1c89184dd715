#pragma once

#include <memory>

#include "widgets/controls/BaseButton.h"
#include "widgets/draw/IconItem.h"

// The button of the dialog button row: a dark skin 28 pixels high with its label rendered by an
// IconItem and recoloured with the look. The OK button is the highlighted one and turns Return into
// an OK click.
class DialogButton : public BaseButton
{
public:
    DialogButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& tooltip,
                 const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize,
                 long style = 0, const wxString& name = "button");
    ~DialogButton() override;

    // Also an empty label is replaced. The best size stays.
    void SetLabel(const wxString& label) override;
    // A colour set by the owner stays whatever the look.
    bool SetForegroundColour(const wxColour& colour) override;

    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;
    void OnVisualStateChanged() override;

private:
    void OnKeyDown(wxKeyEvent& event);

    std::unique_ptr<IconItem> renderer_;
    bool colourFixed_ = false;

    wxDECLARE_EVENT_TABLE();
};
