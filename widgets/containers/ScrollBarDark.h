#pragma once

#include "widgets/containers/ScrollBar.h"

// The dark recessed scroll bar of the program's columns.
class ScrollBarDark : public ScrollBar
{
public:
    ScrollBarDark(wxWindow* parent, wxWindowID id, int range, int visible,
                  const wxPoint& pos = wxDefaultPosition, const wxSize& size = wxDefaultSize);

    // The bar's width, for panels that leave room for it.
    static int GetDefaultWidth();
    // The thumb's caps and grip plus 10: the shortest panel worth scrolling.
    static int GetMinLength();
};
