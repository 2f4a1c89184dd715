#include "cppanels/RIRHostFilterControlPointArea.h"

#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/ContentPanel.h"
#include "params/DynamicParameters.h"
#include "preview/PreviewChildObjectList.h"
#include "widgets/containers/IconicComboBox.h"
#include "widgets/containers/Twirler.h"
#include "widgets/controls/BigIconicButton.h"
#include "widgets/controls/TextualButton.h"
#include "widgets/curves/LevelAndCurvesControl.h"
#include "widgets/draw/SkinFont.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

#include "cppanels/art/add_point_51x41.xpm"
#include "cppanels/art/group_35x24.xpm"
#include "cppanels/art/group_disabled_35x24.xpm"
#include "cppanels/art/ungroup_35x24.xpm"
#include "cppanels/art/ungroup_disabled_35x24.xpm"

namespace
{

} // namespace

RIRHostFilterControlPointArea::RIRHostFilterControlPointArea(
    wxWindow* parent, wxWindowID id, const wxString& entryName, DynamicParameters* parameters,
    PreviewChildObjectList* objectList, wxEvtHandler* eventSink, wxObjectEventFunction eventHandler,
    ControlIdNames* controlNames, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name), parameters(parameters),
      objectList(objectList), entryName(entryName), eventSink(eventSink), eventHandler(eventHandler),
      controlNames(controlNames)
{
    ListenToObjects(true);
    BuildPanels();
    for (BigIconicButton* button : {addButton, groupButton, ungroupButton})
    {
        if (Routed())
            GetParent()->GetEventHandler()->Connect(button->GetId(), wxEVT_COMMAND_BUTTON_CLICKED,
                                                    eventHandler, nullptr, eventSink);
        const wxString parameter = entryName + "." + button->GetName();
        (*controlNames)[button->GetId()] = parameter;
        BindToggleButton(button, parameter);
    }
}

RIRHostFilterControlPointArea::~RIRHostFilterControlPointArea()
{
    // The list outlives the column: it must not call a listener that is gone.
    ListenToObjects(false);
}

void RIRHostFilterControlPointArea::ListenToObjects(bool listen)
{
    if (!objectList)
        return;
    if (listen)
        objectList->AddListener(this);
    else
        objectList->RemoveListener(this);
}

void RIRHostFilterControlPointArea::BindToggleButton(BigIconicButton* button, const wxString& name)
{
    bool on = false;
    if (parameters->GetBool(name, &on))
        button->SetValue(on);
    else
        parameters->SetBool(name, false, false);
    parameters->SetControl(name, button->GetControlHandle(), false);
}

void RIRHostFilterControlPointArea::InitFont()
{
    columnFont = MakeSkinFont(GetFont(), 11);
    SetFont(columnFont);
}

BigIconicButton* RIRHostFilterControlPointArea::AddToolbarButton(const char* const* icon,
                                                                 const char* const* disabledIcon,
                                                                 const char* tooltipKey, int skin,
                                                                 const wxString& name,
                                                                 const wxString& eventString)
{
    auto* button = new BigIconicButton(this, wxID_ANY, icon, disabledIcon, Localize(tooltipKey), skin);
    button->SetName(name);
    button->SetClickableWhenToggled(true);
    button->SetEventString(eventString);
    return button;
}

wxWindow* RIRHostFilterControlPointArea::AddToolbarLabel(const char* labelKey)
{
    auto* label = new wxStaticText(this, wxID_ANY, Localize(labelKey), wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    label->SetForegroundColour(palette::DarkPanelLabel);
    label->SetFont(columnFont.Bold());
    return label;
}

void RIRHostFilterControlPointArea::BuildPanels()
{
    InitFont();
    mainSizer = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer);

    addButton = AddToolbarButton(add_point_51x41_xpm, nullptr, "@RIRHost.Toolbar.AddCPButton.Tooltip", 1,
                                 "BtnAddOrreryCP", "controlpoint");
    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    firstRow->Add(addButton, 0, wxLEFT, 15);
    firstRow->Add(AddToolbarLabel("@RIRHost.Toolbar.AddCPButton.Label"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                  10);

    groupButton = AddToolbarButton(group_35x24_xpm, group_disabled_35x24_xpm,
                                   "@RIRHost.Toolbar.Group.Tooltip", 0, "BtnGroupCP", "groupcontrolpoint");
    wxWindow* groupLabel = AddToolbarLabel("@RIRHost.Toolbar.Group.Label");
    ungroupButton =
        AddToolbarButton(ungroup_35x24_xpm, ungroup_disabled_35x24_xpm, "@RIRHost.Toolbar.Ungroup.Tooltip", 0,
                         "BtnUnGroupCP", "ungroupcontrolpoint");
    wxWindow* ungroupLabel = AddToolbarLabel("@RIRHost.Toolbar.Ungroup.Label");
    auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
    secondRow->Add(groupButton, 0, wxLEFT, 15);
    secondRow->Add(groupLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    secondRow->Add(ungroupButton, 0, wxLEFT, 15);
    secondRow->Add(ungroupLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    auto* toolbar = new wxBoxSizer(wxVERTICAL);
    toolbar->Add(firstRow, 0);
    toolbar->AddSpacer(15);
    toolbar->Add(secondRow, 0);
    mainSizer->AddSpacer(15);
    mainSizer->Add(toolbar, 1, wxEXPAND);
    mainSizer->AddSpacer(20);

    BuildDetailsDisplay();
    mainSizer->AddSpacer(15);
    BuildControlPointList();
    mainSizer->AddSpacer(6);
    BuildLevelsAndCurvesPanel();

    wxConfigBase* config = wxConfigBase::Get();
    listTwirler->SetExpanded(config->Read("ShowCPList", 0L) != 0);
    curvesTwirler->SetExpanded(config->Read("ShowLAC", 1L) != 0);
    mainSizer->AddSpacer(14);
    Layout();
}

void RIRHostFilterControlPointArea::BuildDetailsDisplay()
{
    wxPanel* panel = MakeContentPanel(this);
    static const char* const keys[] = {"Brightness", "Contrast", "Saturation", "Structure", "FillLight",
                                       "Warmth",     "Red",      "Green",      "Blue",      "Hue"};
    wxArrayString labels, shortLabels;
    for (const char* key : keys)
        labels.Add(Localize(wxString("@RIRHost.Toolbar.ControlPoints.") + key));
    for (int i = 0; i < CPDetailsdisplay::shortSetCount; ++i)
        shortLabels.Add(labels[i]);

    const wxString displayName = entryName + "." + "Detailsdisplay";
    detailsDisplay = new CPDetailsdisplay(panel, wxID_ANY, labels, shortLabels, parameters, eventSink,
                                          eventHandler, controlNames, wxDefaultPosition, wxDefaultSize,
                                          wxBORDER_NONE, displayName, entryName, "Detailsdisplay");
    if (Routed())
        for (const wxEventType type :
             {wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_BUTTON_CLICKED, wxEVT_COMMAND_SLIDER_UPDATED})
            GetParent()->GetEventHandler()->Connect(detailsDisplay->GetId(), type, eventHandler, nullptr,
                                                    eventSink);
    (*controlNames)[detailsDisplay->GetId()] = displayName;

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(detailsDisplay, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(15);
    row->Add(column, 1, wxEXPAND);
    row->AddSpacer(15);
    panel->GetSizer()->Add(row, 1, wxEXPAND);
    mainSizer->Add(panel, 0, wxEXPAND);
}

TextualButton* RIRHostFilterControlPointArea::AddListButton(wxWindow* parent, const char* labelKey,
                                                            const char* tooltipKey, const wxString& name)
{
    auto* button = new TextualButton(parent, wxID_ANY, Localize(labelKey), Localize(tooltipKey), 0, "TxtBtn");
    button->SetName(name);
    button->SetEventString(name);
    if (Routed())
        GetParent()->GetEventHandler()->Connect(button->GetId(), wxEVT_COMMAND_BUTTON_CLICKED, eventHandler,
                                                nullptr, eventSink);
    (*controlNames)[button->GetId()] = entryName + "." + name;
    return button;
}

void RIRHostFilterControlPointArea::BuildControlPointList()
{
    listTwirler = new Twirler(this, wxID_ANY, 15);
    wxPanel* outer = MakeContentPanel(listTwirler);
    outer->GetSizer()->AddSpacer(8);
    wxPanel* inner = MakeContentPanel(outer);
    wxSizer* innerSizer = inner->GetSizer();

    controlPointList = new CPListbox(inner, wxID_ANY, wxDefaultPosition, wxSize(200, 0), wxArrayString(),
                                     wxBORDER_NONE, wxDefaultValidator, "CPListbox");
    const int listId = controlPointList->GetId();
    if (Routed())
    {
        for (const wxEventType type : {wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_ENTER})
            eventSink->Connect(listId, type, eventHandler, nullptr, eventSink);
        (*controlNames)[listId] = entryName + "." + "Inking";
    }
    Bind(wxEVT_COMMAND_LISTBOX_SELECTED, &RIRHostFilterControlPointArea::OnListSelection, this, listId);
    controlPointList->SetName("ControlPointsListBox");
    controlPointList->SetForegroundColour(palette::ControlPointListText);
    controlPointList->SetBackgroundColour(palette::ControlPointListFace);
    controlPointList->Disable();

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->AddSpacer(15);
    listRow->Add(controlPointList, 1, wxEXPAND);
    listRow->AddSpacer(15);
    innerSizer->Add(listRow, 1, wxEXPAND);
    innerSizer->AddSpacer(4);

    duplicateButton = AddListButton(inner, "@RIRHost.Toolbar.DuplicateButton.Label",
                                    "@RIRHost.Toolbar.DuplicateButton.Tooltip", "BtnDuplicateControlPoints");
    deleteButton = AddListButton(inner, "@RIRHost.Toolbar.DeleteButton.Label",
                                 "@RIRHost.Toolbar.DeleteButton.Tooltip", "BtnDeleteControlPoint");
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddSpacer(15);
    buttonRow->Add(duplicateButton, 0);
    buttonRow->AddStretchSpacer(1);
    buttonRow->Add(deleteButton, 0);
    buttonRow->AddSpacer(15);
    auto* buttonBlock = new wxBoxSizer(wxVERTICAL);
    buttonBlock->AddSpacer(6);
    buttonBlock->Add(buttonRow, 0, wxEXPAND);
    buttonBlock->AddSpacer(6);
    innerSizer->Add(buttonBlock, 0, wxEXPAND);
    duplicateButton->Disable();
    deleteButton->Disable();

    outer->GetSizer()->Add(inner, 0, wxEXPAND);
    outer->GetSizer()->AddSpacer(4);
    listTwirler->Setup(Localize("@RIRHost.Toolbar.ControlPointList.Title"), outer, nullptr, false, false,
                       true);
    mainSizer->Add(listTwirler, 0, wxEXPAND);
}

void RIRHostFilterControlPointArea::SavePanelState()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("ShowCPList", listTwirler->IsExpanded());
    config->Write("ShowLAC", curvesTwirler->IsExpanded());
    config->Write("CollapsedExpandedState", IsAllSlidersShown());
}

void RIRHostFilterControlPointArea::SetButtonEnabled(BigIconicButton* button, bool enabled)
{
    button->Enable(enabled);
}

void RIRHostFilterControlPointArea::ExpandControlPointList()
{
    listTwirler->SetExpanded(true);
}

void RIRHostFilterControlPointArea::SetGlobalSelectiveText(bool global)
{
    detailsDisplay->SetGlobalMode(global);
}

bool RIRHostFilterControlPointArea::IsSliderAvailable(int index) const
{
    return detailsDisplay->IsSliderAvailable(index);
}

void RIRHostFilterControlPointArea::UpdateResetTooltip()
{
    detailsDisplay->UpdateResetTooltip();
}

bool RIRHostFilterControlPointArea::IsAllSlidersShown() const
{
    return detailsDisplay->IsAllSlidersShown();
}

void RIRHostFilterControlPointArea::FocusNextSlider(wxWindow* window)
{
    detailsDisplay->FocusNextSlider(window);
}

void RIRHostFilterControlPointArea::FocusPreviousSlider(wxWindow* window)
{
    detailsDisplay->FocusPreviousSlider(window);
}

bool RIRHostFilterControlPointArea::HasSlider(wxWindow* window) const
{
    return detailsDisplay->HasSlider(window);
}

void RIRHostFilterControlPointArea::ShowSliderSet(bool all)
{
    detailsDisplay->ShowSliderSet(all ? 1 : 0);
}

void RIRHostFilterControlPointArea::SetDetailsSliderValue(int index, double value)
{
    detailsDisplay->SetSliderValue(index, value, true);
}

void RIRHostFilterControlPointArea::GetDetailsValues(wxArrayString& values) const
{
    values = detailsDisplay->GetValues();
}

// clang-format off
wxBEGIN_EVENT_TABLE(RIRHostFilterControlPointArea, wxPanel)
    EVT_COMBOBOX(RIRHostFilterControlPointArea::channelComboBoxId, RIRHostFilterControlPointArea::OnChannelSelected)
    EVT_BUTTON(RIRHostFilterControlPointArea::resetCurvesId, RIRHostFilterControlPointArea::OnResetCurves)
wxEND_EVENT_TABLE()
