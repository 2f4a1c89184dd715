#include "widgets/windows/KeyboardFocus.h"

#include <wx/toplevel.h>

namespace
{
// Whether the control lies in the window or in a window it opened, as a list's popup.
bool InWindowOrItsOwn(const wxWindow& control, const wxTopLevelWindow& window)
{
    for (const wxWindow* top = wxGetTopLevelParent(const_cast<wxWindow*>(&control)); top != nullptr;
         top = top->GetParent() != nullptr ? wxGetTopLevelParent(top->GetParent()) : nullptr)
        if (top == &window)
            return true;
    return false;
}
} // namespace

bool KeyboardFocusLost(wxTopLevelWindow& window)
{
    if (!window.IsActive())
        return false;
    wxWindow* focus = wxWindow::FindFocus();
    if (focus == nullptr || !InWindowOrItsOwn(*focus, window))
        return true;
    return wxGetTopLevelParent(focus) == &window && (!focus->IsEnabled() || !focus->IsShownOnScreen());
}
