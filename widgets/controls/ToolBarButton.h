#pragma once

#include "widgets/controls/BaseButton.h"

// An icon on the shared 24 x 18 tool-bar skin. The selected tool's owner highlights its button,
// which then shows its second icon on the normal skin; a highlighted, disabled button shows the
// normal icon.
class ToolBarButton : public BaseButton
{
public:
    ToolBarButton(wxWindow* parent, wxWindowID id, const wxBitmap& icon, const wxBitmap& highlightedIcon,
                  const wxString& tooltip, const wxPoint& position = wxDefaultPosition);

    void Draw(wxDC& dc) override;

protected:
    wxSize DoGetBestSize() const override;

private:
    wxBitmap icon_;
    wxBitmap highlightedIcon_;
};
