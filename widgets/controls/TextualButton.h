#pragma once

#include "widgets/controls/BaseButton.h"
#include "widgets/controls/ButtonSkin.h"

// The skinned text button of nearly every labelled command: a stretchable skin as high as its
// middle column, whatever height a sizer offers, and the label centred in the look's text colour.
class TextualButton : public BaseButton
{
public:
    // Kind 0: dark grey, for dark panels; kind 2: light grey, for the settings dialog.
    TextualButton(wxWindow* parent, wxWindowID id, const wxString& label, const wxString& tooltip, int kind,
                  const wxString& name = "button");

    // All three text colours become the colour, when the toolkit takes it (it refuses the
    // current one).
    bool SetForegroundColour(const wxColour& colour) override;
    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    int SkinHeight() const { return skin_.middle[0].GetHeight(); }

    ButtonSkin skin_;
    wxColour normalText_;
    wxColour hoverText_;
    wxColour disabledText_;
};
