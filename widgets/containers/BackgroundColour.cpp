/*
 * Climbs the parent chain through UseBgCol. When no window has an explicit colour, it falls back
 * to whatever GetBackgroundColour reports for the starting window.
 */
#include "widgets/containers/BackgroundColour.h"

#include <wx/window.h>

wxColour EffectiveBackgroundColour(const wxWindow* window)
{
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (w->UseBgCol())
            return w->GetBackgroundColour();
    return window->GetBackgroundColour();
}
