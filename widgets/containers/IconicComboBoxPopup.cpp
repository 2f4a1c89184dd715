/*
 * The popup keeps at-sign items from being announced and always asks the base for no vertical
 * scroll bar, whatever arguments it gets. On release of the left button it closes and commits the
 * current line, but only when the combo box calls it selectable and it has no at-sign.
 */
#include "widgets/containers/IconicComboBoxPopup.h"

#include "widgets/containers/ComboBox.h"

namespace
{
bool HasAtSign(const wxString& text)
{
    return text.find('@') != wxString::npos;
}
} // namespace

// clang-format off
wxBEGIN_EVENT_TABLE(IconicComboBoxPopup, ComboBoxPopup)
    EVT_LEFT_UP(IconicComboBoxPopup::OnLeftUp)
wxEND_EVENT_TABLE()
    // clang-format on

    void IconicComboBoxPopup::SendSelectionIfSelectable(int item)
{
    // An index outside the list goes to the base without the at-sign test.
    if (item >= 0 && item < static_cast<int>(GetCount()) && HasAtSign(GetString(item)))
        return;
    ComboBoxPopup::SendSelectionIfSelectable(item);
}

void IconicComboBoxPopup::SetScrollbar(int, int, int, int, bool)
{
    ComboBoxPopup::SetScrollbar(wxVERTICAL, 0, 0, 0, false);
}

void IconicComboBoxPopup::DismissWithEvent()
{
    const int line = GetCurrentLine();
    DismissAndCommit(GetComboBox()->IsItemSelectable(line) && !HasAtSign(GetString(line)));
}

void IconicComboBoxPopup::OnLeftUp(wxMouseEvent&)
{
    DismissWithEvent();
}
