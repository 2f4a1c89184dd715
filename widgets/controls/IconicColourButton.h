#pragma once

#include <cstdint>

#include "widgets/controls/BaseButton.h"
#include "widgets/controls/ButtonSkin.h"

// A small button showing a colour swatch in a frame, its tooltip reading the colour out in its
// colour model: RGB values, CMYK percentages, a grey percentage or Lab values. The null colour
// shows the no-colour picture. It takes colours (type 7) and colour records (type 20) through the
// value interface but does not report them.
class IconicColourButton : public BaseButton
{
public:
    IconicColourButton(wxWindow* parent, wxWindowID id, const wxColour& colour,
                       const wxPoint& position = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    using BaseButton::SetValue;
    void SetValue(const wxString& key, std::int32_t type, const void* value) override;
    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    // Every new tooltip text has the toolkit look the pointer up on the display, a round trip the
    // swatch would pay after each filtered result: while the pointer is elsewhere the read-out
    // waits until it comes over the button.
    void UpdateToolTip();
    void OnPointerCrossing(wxMouseEvent& event);

    bool pointerOver_ = false;

    wxColour colour_;
    ColourValue value_{};
    wxBitmap noColour_;
    ButtonSkin skin_;
    wxBitmap frame_;
};

// The read-out of a colour record: empty for an unknown model.
wxString ColourReadOut(const ColourValue& value);
