/*
 * Makes the skin's font from the base font, or from the normal GUI font when the base is invalid,
 * forcing an Arial face, upright style and the chosen weight.
 */
#include "widgets/draw/SkinFont.h"

#include <wx/gdicmn.h>

wxFont MakeSkinFont(const wxFont& base, double characterPixels, bool bold)
{
    wxFont font = base.IsOk() ? base : *wxNORMAL_FONT;
    font.SetFaceName("Arial");
    font.SetStyle(wxFONTSTYLE_NORMAL);
    font.SetWeight(bold ? wxFONTWEIGHT_BOLD : wxFONTWEIGHT_NORMAL);
    const int ppi = wxGetDisplayPPI().y > 0 ? wxGetDisplayPPI().y : 96;
    // Converts pixels to points with the display's vertical PPI: 12 pixels at 96 PPI gives 12 × 72
    // / 96 = 9 points. A PPI report of zero falls back to 96.
    font.SetFractionalPointSize(characterPixels * 72.0 / ppi);
    return font;
}
