#pragma once

#include <array>

#include "widgets/controls/BaseButton.h"

// A bare icon with a picture per look, as large as its normal picture. Pictures that are not
// given (null) are stood in for by the nearest one that is: hover and on by the normal picture,
// on-and-hover by on, else hover; disabled by normal.
class IconicButton : public BaseButton
{
public:
    IconicButton(wxWindow* parent, wxWindowID id, const char* const* normal, const char* const* hover,
                 const char* const* on, const char* const* onHover, const wxString& tooltip,
                 const wxPoint& position = wxDefaultPosition);
    IconicButton(wxWindow* parent, wxWindowID id, const char* const* normal, const char* const* hover,
                 const char* const* on, const char* const* onHover, const char* const* disabled,
                 const wxString& tooltip, const wxPoint& position = wxDefaultPosition);

    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    std::array<wxBitmap, 10> pictures_;
};
