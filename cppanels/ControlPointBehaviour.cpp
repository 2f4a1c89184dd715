// How the control-point column follows the image's control points and the parameter store.

#include <cmath>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "params/DynamicParameters.h"
#include "preview/PreviewChildEvent.h"
#include "preview/PreviewChildObject.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/controls/TextualButton.h"

namespace
{

// The details display's sliders in index order: the store's global value and mute switch.
struct SliderParameters
{
    const char* global;
    const char* mute; // null: the slider has no switch
};

const SliderParameters kSliders[CPDetailsdisplay::sliderCount] = {
    {"GlobalBrightness", nullptr}, {"GlobalContrast", nullptr},    {"GlobalSaturation", nullptr},
    {"GlobalStructure", nullptr},  {"GlobalShadow", "MuteShadow"}, {"GlobalWarmth", "MuteWarmth"},
    {"GlobalRed", "MuteRed"},      {"GlobalGreen", "MuteGreen"},   {"GlobalBlue", "MuteBlue"},
    {"GlobalHue", "MuteHue"}};

// Holds the object list's lock for a walk; the lock lets the same thread take it again, so a
// listener called from inside the walk may walk the list too.
class ListLock
{
public:
    explicit ListLock(PreviewChildObjectList& list) : list(list) { list.Lock(); }
    ~ListLock() { list.Unlock(); }
    ListLock(const ListLock&) = delete;
    ListLock& operator=(const ListLock&) = delete;

private:
    PreviewChildObjectList& list;
};

} // namespace

void RIRHostFilterControlPointArea::EnableBySelection()
{
    wxArrayInt selected;
    const bool any = controlPointList->GetSelections(selected) > 0;
    deleteButton->Enable(any);
    duplicateButton->Enable(any);
    detailsDisplay->Enable(any);
}

void RIRHostFilterControlPointArea::SyncListSelection()
{
    if (objectList)
    {
        ListLock lock(*objectList);
        int row = 0;
        for (auto it = objectList->begin(); it != objectList->end() && row < controlPointList->GetRowCount();
             ++it, ++row)
        {
            if ((*it)->IsSelected())
                controlPointList->SelectRow(row);
            else
                controlPointList->DeselectRow(row);
        }
    }
    EnableBySelection();
    Layout();
    Refresh();
}

void RIRHostFilterControlPointArea::UpdateDetailsDisplay(const wxString&)
{
    const wxString e = entryName + ".";
    for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
        if (kSliders[i].mute)
            detailsDisplay->SetSliderActive(i, parameters->GetIntValue(e + kSliders[i].mute) == 1);
    if (parameters->GetIntValue(e + "Detailsdisplay.DetailsGlobalSelective") == 0)
        for (int i = 0; i < CPDetailsdisplay::sliderCount; ++i)
            detailsDisplay->SetSliderValue(i, parameters->GetDoubleValue(e + kSliders[i].global), true);
    detailsDisplay->Refresh();
}

void RIRHostFilterControlPointArea::OnListSelection(wxCommandEvent&)
{
    if (objectList)
    {
        ListLock lock(*objectList);
        int row = 0;
        for (auto it = objectList->begin(); it != objectList->end(); ++it, ++row)
        {
            changingObject = *it;
            (*it)->Select(controlPointList->IsRowSelected(row));
        }
        changingObject = nullptr;
    }
    UpdateDetailsDisplay(wxString());
    EnableBySelection();
}

void RIRHostFilterControlPointArea::OnPreviewUpdate(PreviewChildObjectList*, PreviewChildEvent* event,
                                                    PreviewChildObject* child, wxRect*)
{
    if (child && child == changingObject)
        return;
    controlPointList->Freeze();
    switch (event->GetType())
    {
    case 3: // added
    case 4: // removed
        UpdateDetailsDisplay(wxString());
        break;
    case 5: // selected
    case 7: // deselected
        SyncListSelection();
        UpdateDetailsDisplay(wxString());
        break;
    case 8: // value changed
        if (const auto* value = dynamic_cast<PreviewChildEventUpdateVal*>(event))
            UpdateDetailsDisplay(value->GetName());
        break;
    default:
        break;
    }
    controlPointList->Thaw();
}
