#pragma once

#include <array>

#include "widgets/controls/BaseButton.h"

// The caption row of a twirler: the label, a groove, and a box with a triangle that points right
// while collapsed and down while expanded.
class TwirlerButton : public BaseButton
{
public:
    TwirlerButton(wxWindow* parent, wxWindowID id, const wxString& label, bool expanded);

    bool AcceptsFocusFromKeyboard() const override { return false; }
    void Draw(wxDC& dc) override;
    const wxRect& GetBoxRect() const { return boxRect_; }

protected:
    wxSize DoGetBestSize() const override;
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void UpdateRects();

    wxRect textRect_;
    wxRect boxRect_;
    wxRect lineRect_;
    wxString label_;
    std::array<wxBitmap, 4> boxes_; // collapsed, collapsed hover, expanded, expanded hover
};
