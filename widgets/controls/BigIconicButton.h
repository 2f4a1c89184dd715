#pragma once

#include "widgets/controls/BaseButton.h"
#include "widgets/controls/ButtonSkin.h"

// A large icon on a stretchable dark skin, of a fixed size: two pixels wider than the icon, as high
// as the skin. The disabled looks show the disabled icon, or the icon itself when there is none.
class BigIconicButton : public BaseButton
{
public:
    // Skin 0 standard, 1 tall; `disabledIcon` may be null.
    BigIconicButton(wxWindow* parent, wxWindowID id, const char* const* icon, const char* const* disabledIcon,
                    const wxString& tooltip, int skin);

    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    ButtonSkin skin_;
    wxBitmap icon_;
    wxBitmap disabledIcon_;
};
