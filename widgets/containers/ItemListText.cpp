/*
 * Cuts at each semicolon in turn: "a;b;" gives a and b, "a;;b" gives a and ";b", and empty text
 * gives an empty array.
 */
#include "widgets/containers/ItemListText.h"

wxArrayString SplitItemList(const wxString& text)
{
    wxArrayString items;
    wxString rest = text;
    while (!rest.empty())
    {
        const size_t semicolon = rest.find(';');
        if (semicolon == 0)
        {
            items.Add(rest);
            break;
        }
        items.Add(rest.substr(0, semicolon));
        rest = semicolon == wxString::npos ? wxString() : rest.substr(semicolon + 1);
    }
    return items;
}
