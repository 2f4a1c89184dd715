#include "widgets/windows/KeyboardFocus.h"

#include <wx/toplevel.h>

bool KeyboardFocusLost(wxTopLevelWindow& window)
{
    if (!window.IsActive())
        return false;
    wxWindow* focus = wxWindow::FindFocus();
    return focus == nullptr ||
           (wxGetTopLevelParent(focus) == &window && (!focus->IsEnabled() || !focus->IsShownOnScreen()));
}
