#pragma once

#include "widgets/containers/ComboBoxPopup.h"

// The list of the iconic combo box: never a scroll bar (it holds every row), and an item with an
// at-sign is neither announced nor committed by the mouse.
class IconicComboBoxPopup : public ComboBoxPopup
{
public:
    IconicComboBoxPopup() : ComboBoxPopup(true) {}

    void SendSelectionIfSelectable(int item) override;
    void SetScrollbar(int orient, int position, int thumb, int range, bool refresh = true) override;

private:
    void DismissWithEvent();
    void OnLeftUp(wxMouseEvent& event);

    wxDECLARE_EVENT_TABLE();
};
