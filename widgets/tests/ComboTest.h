#pragma once

#include <initializer_list>
#include <vector>

#include "widgets/containers/ComboBox.h"
#include "widgets/containers/ComboBoxPopup.h"
#include "widgets/tests/HostedGuiTest.h"

// A combo box under test with the selection events it posts.
class ComboTest : public HostedGuiTest
{
protected:
    static wxArrayString Items(std::initializer_list<const char*> texts)
    {
        wxArrayString items;
        for (const char* text : texts)
            items.Add(text);
        return items;
    }

    void Watch(ComboBox* box)
    {
        combo = box;
        combo->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& e) { events.push_back(e.GetInt()); });
    }

    ComboBoxPopup* Popup() const { return static_cast<ComboBoxPopup*>(combo->GetPopupControl()); }

    // Opens the list and forgets what was posted before.
    ComboBoxPopup* Open()
    {
        combo->ShowPopup();
        RunPendingEvents();
        events.clear();
        return Popup();
    }

    // The selection events posted since the last call.
    std::vector<int> Events()
    {
        RunPendingEvents();
        std::vector<int> posted;
        posted.swap(events);
        return posted;
    }

    // The middle of row `item` in the list.
    wxPoint RowCentre(int item) const
    {
        int y = 0;
        for (int i = 0; i < item; ++i)
            y += combo->OnMeasureItem(i);
        return wxPoint(30, y + combo->OnMeasureItem(item) / 2);
    }

    ComboBox* combo = nullptr;
    std::vector<int> events;
};
