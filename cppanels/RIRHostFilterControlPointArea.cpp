/*
 * Builds the control-point column: a toolbar with Add, Group and Ungroup, the details display, a
 * collapsible list of control points with Duplicate and Delete, and the levels-and-curves section,
 * stacked in mainSizer_. A routed control has its events forwarded to eventSink_, and each
 * control's id is recorded in controlNames_ under an entryName_-prefixed name. The toggle buttons
 * are attached to their parameters, and the column listens to the object list from construction
 * until destruction. The twirlers' expanded states are read from wxConfig when built and written
 * by SavePanelState.
 */
#include "cppanels/RIRHostFilterControlPointArea.h"

#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/CPListbox.h"
#include "cppanels/ContentPanel.h"
#include "cppanels/RouteToSink.h"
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

RIRHostFilterControlPointArea::RIRHostFilterControlPointArea(
    wxWindow* parent, wxWindowID id, const wxString& entryName, DynamicParameters* parameters,
    PreviewChildObjectList* objectList, wxEvtHandler* eventSink, wxObjectEventFunction eventHandler,
    ControlIdNames* controlNames, const wxString& name)
    : wxPanel(parent, id, wxDefaultPosition, wxDefaultSize, wxTAB_TRAVERSAL, name), parameters_(parameters),
      objectList_(objectList), entryName_(entryName), eventSink_(eventSink), eventHandler_(eventHandler),
      controlNames_(controlNames)
{
    ListenToObjects(true);
    BuildPanels();
    // Runs after BuildPanels because the three buttons exist only from then on.
    for (BigIconicButton* button : {addButton_, groupButton_, ungroupButton_})
    {
        if (Routed())
            RouteToSink(*GetParent()->GetEventHandler(), button->GetId(), eventSink, eventHandler,
                        wxEVT_COMMAND_BUTTON_CLICKED);
        // Example: entry "E" and the add button give "E.BtnAddOrreryCP", the same name its toggle
        // parameter uses.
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
    if (!objectList_)
        return;
    if (listen)
        objectList_->AddListener(this);
    else
        objectList_->RemoveListener(this);
}

// A stored value sets the button. A missing one is stored as false. Either way the parameter is
// then attached to the button.
void RIRHostFilterControlPointArea::BindToggleButton(BigIconicButton* button, const wxString& name)
{
    bool on = false;
    if (parameters_->GetBool(name, &on))
        button->SetValue(on);
    else
        parameters_->SetBool(name, false, false);
    parameters_->SetControl(name, button->GetControlHandle(), false);
}

void RIRHostFilterControlPointArea::InitFont()
{
    // Kept in columnFont_ so toolbar labels can take its bold face.
    columnFont_ = MakeSkinFont(GetFont(), 11);
    SetFont(columnFont_);
}

BigIconicButton* RIRHostFilterControlPointArea::AddToolbarButton(const char* const* icon,
                                                                 const char* const* disabledIcon,
                                                                 const char* tooltipKey, int skin,
                                                                 const wxString& name,
                                                                 const wxString& eventString)
{
    auto* button = new BigIconicButton(this, wxID_ANY, icon, disabledIcon, Localize(tooltipKey), skin);
    button->SetName(name);
    // Lets a toggled button still be clicked, so a second click can turn it off.
    button->SetClickableWhenToggled(true);
    button->SetEventString(eventString);
    return button;
}

wxWindow* RIRHostFilterControlPointArea::AddToolbarLabel(const char* labelKey)
{
    auto* label = new wxStaticText(this, wxID_ANY, Localize(labelKey), wxDefaultPosition, wxDefaultSize, 0,
                                   "staticText");
    label->SetForegroundColour(palette::DarkPanelLabel);
    label->SetFont(columnFont_.Bold());
    return label;
}

void RIRHostFilterControlPointArea::BuildPanels()
{
    // Must come first: AddToolbarLabel uses columnFont_.
    InitFont();
    mainSizer_ = new wxBoxSizer(wxVERTICAL);
    SetSizer(mainSizer_);

    addButton_ = AddToolbarButton(add_point_51x41_xpm, nullptr, "@RIRHost.Toolbar.AddCPButton.Tooltip", 1,
                                  "BtnAddOrreryCP", "controlpoint");
    auto* firstRow = new wxBoxSizer(wxHORIZONTAL);
    firstRow->Add(addButton_, 0, wxLEFT, 15);
    firstRow->Add(AddToolbarLabel("@RIRHost.Toolbar.AddCPButton.Label"), 0, wxALIGN_CENTER_VERTICAL | wxLEFT,
                  10);

    groupButton_ = AddToolbarButton(group_35x24_xpm, group_disabled_35x24_xpm,
                                    "@RIRHost.Toolbar.Group.Tooltip", 0, "BtnGroupCP", "groupcontrolpoint");
    wxWindow* groupLabel = AddToolbarLabel("@RIRHost.Toolbar.Group.Label");
    ungroupButton_ =
        AddToolbarButton(ungroup_35x24_xpm, ungroup_disabled_35x24_xpm, "@RIRHost.Toolbar.Ungroup.Tooltip", 0,
                         "BtnUnGroupCP", "ungroupcontrolpoint");
    wxWindow* ungroupLabel = AddToolbarLabel("@RIRHost.Toolbar.Ungroup.Label");
    auto* secondRow = new wxBoxSizer(wxHORIZONTAL);
    secondRow->Add(groupButton_, 0, wxLEFT, 15);
    secondRow->Add(groupLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);
    secondRow->Add(ungroupButton_, 0, wxLEFT, 15);
    secondRow->Add(ungroupLabel, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 10);

    auto* toolbar = new wxBoxSizer(wxVERTICAL);
    toolbar->Add(firstRow, 0);
    toolbar->AddSpacer(15);
    toolbar->Add(secondRow, 0);
    mainSizer_->AddSpacer(15);
    mainSizer_->Add(toolbar, 1, wxEXPAND);
    mainSizer_->AddSpacer(20);

    // The order of these calls sets the sections' order down the column.
    BuildDetailsDisplay();
    mainSizer_->AddSpacer(15);
    BuildControlPointList();
    mainSizer_->AddSpacer(6);
    BuildLevelsAndCurvesPanel();

    wxConfigBase* config = wxConfigBase::Get();
    // Without a stored choice the list starts collapsed and the curves expanded.
    listTwirler_->SetExpanded(config->Read("ShowCPList", 0L) != 0);
    curvesTwirler_->SetExpanded(config->Read("ShowLAC", 1L) != 0);
    mainSizer_->AddSpacer(14);
    Layout();
}

void RIRHostFilterControlPointArea::BuildDetailsDisplay()
{
    wxPanel* panel = MakeContentPanel(this);
    // Listed in the details display's slider order; the short set takes the first shortSetCount
    // labels.
    static const char* const keys[] = {"Brightness", "Contrast", "Saturation", "Structure", "FillLight",
                                       "Warmth",     "Red",      "Green",      "Blue",      "Hue"};
    wxArrayString labels, shortLabels;
    for (const char* key : keys)
        labels.Add(Localize(wxString("@RIRHost.Toolbar.ControlPoints.") + key));
    for (int i = 0; i < CPDetailsdisplay::shortSetCount; ++i)
        shortLabels.Add(labels[i]);

    const wxString displayName = entryName_ + "." + "Detailsdisplay";
    detailsDisplay_ = new CPDetailsdisplay(panel, wxID_ANY, labels, shortLabels, parameters_, eventSink_,
                                           eventHandler_, controlNames_, wxDefaultPosition, wxDefaultSize,
                                           wxBORDER_NONE, displayName, entryName_, "Detailsdisplay");
    // The display's check box, button and slider events go to the sink, which tells them apart by
    // the recorded name.
    if (Routed())
        RouteToSink(*GetParent()->GetEventHandler(), detailsDisplay_->GetId(), eventSink_, eventHandler_,
                    wxEVT_COMMAND_CHECKBOX_CLICKED, wxEVT_COMMAND_BUTTON_CLICKED,
                    wxEVT_COMMAND_SLIDER_UPDATED);
    (*controlNames_)[detailsDisplay_->GetId()] = displayName;

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(detailsDisplay_, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->AddSpacer(15);
    row->Add(column, 1, wxEXPAND);
    row->AddSpacer(15);
    panel->GetSizer()->Add(row, 1, wxEXPAND);
    mainSizer_->Add(panel, 0, wxEXPAND);
}

TextualButton* RIRHostFilterControlPointArea::AddListButton(wxWindow* parent, const char* labelKey,
                                                            const char* tooltipKey, const wxString& name)
{
    // The name serves as the event string and as the suffix of the recorded parameter name.
    auto* button = new TextualButton(parent, wxID_ANY, Localize(labelKey), Localize(tooltipKey), 0, "TxtBtn");
    button->SetName(name);
    button->SetEventString(name);
    if (Routed())
        RouteToSink(*GetParent()->GetEventHandler(), button->GetId(), eventSink_, eventHandler_,
                    wxEVT_COMMAND_BUTTON_CLICKED);
    (*controlNames_)[button->GetId()] = entryName_ + "." + name;
    return button;
}

void RIRHostFilterControlPointArea::BuildControlPointList()
{
    listTwirler_ = new Twirler(this, wxID_ANY, 15);
    wxPanel* outer = MakeContentPanel(listTwirler_);
    outer->GetSizer()->AddSpacer(8);
    wxPanel* inner = MakeContentPanel(outer);
    wxSizer* innerSizer = inner->GetSizer();

    // Starts 0 high; the sizer and the list's own best height decide its size.
    controlPointList_ = new CPListbox(inner, wxID_ANY, wxDefaultPosition, wxSize(200, 0), wxArrayString(),
                                      wxBORDER_NONE, wxDefaultValidator, "CPListbox");
    const int listId = controlPointList_->GetId();
    if (Routed())
    {
        // The list's checkbox and enter events are routed from eventSink_ itself, and its name is
        // recorded only when routing is on.
        RouteToSink(*eventSink_, listId, eventSink_, eventHandler_, wxEVT_COMMAND_CHECKBOX_CLICKED,
                    wxEVT_COMMAND_ENTER);
        (*controlNames_)[listId] = entryName_ + "." + "Inking";
    }
    // Selection is handled here, not routed, so OnListSelection can carry it onto the image.
    Bind(wxEVT_COMMAND_LISTBOX_SELECTED, &RIRHostFilterControlPointArea::OnListSelection, this, listId);
    controlPointList_->SetName("ControlPointsListBox");
    controlPointList_->SetForegroundColour(palette::ControlPointListText);
    controlPointList_->SetBackgroundColour(palette::ControlPointListFace);
    // Stays disabled until RefreshControlPointList finds rows.
    controlPointList_->Disable();

    auto* listRow = new wxBoxSizer(wxHORIZONTAL);
    listRow->AddSpacer(15);
    listRow->Add(controlPointList_, 1, wxEXPAND);
    listRow->AddSpacer(15);
    innerSizer->Add(listRow, 1, wxEXPAND);
    innerSizer->AddSpacer(4);

    duplicateButton_ = AddListButton(inner, "@RIRHost.Toolbar.DuplicateButton.Label",
                                     "@RIRHost.Toolbar.DuplicateButton.Tooltip", "BtnDuplicateControlPoints");
    deleteButton_ = AddListButton(inner, "@RIRHost.Toolbar.DeleteButton.Label",
                                  "@RIRHost.Toolbar.DeleteButton.Tooltip", "BtnDeleteControlPoint");
    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    buttonRow->AddSpacer(15);
    buttonRow->Add(duplicateButton_, 0);
    buttonRow->AddStretchSpacer(1);
    buttonRow->Add(deleteButton_, 0);
    buttonRow->AddSpacer(15);
    auto* buttonBlock = new wxBoxSizer(wxVERTICAL);
    buttonBlock->AddSpacer(6);
    buttonBlock->Add(buttonRow, 0, wxEXPAND);
    buttonBlock->AddSpacer(6);
    innerSizer->Add(buttonBlock, 0, wxEXPAND);
    // Disabled until EnableEditButtons sees a selected row.
    duplicateButton_->Disable();
    deleteButton_->Disable();

    outer->GetSizer()->Add(inner, 0, wxEXPAND);
    outer->GetSizer()->AddSpacer(4);
    listTwirler_->Setup(Localize("@RIRHost.Toolbar.ControlPointList.Title"), outer, nullptr, false, false,
                        true);
    mainSizer_->Add(listTwirler_, 0, wxEXPAND);
}

void RIRHostFilterControlPointArea::SavePanelState()
{
    wxConfigBase* config = wxConfigBase::Get();
    config->Write("ShowCPList", listTwirler_->IsExpanded());
    config->Write("ShowLAC", curvesTwirler_->IsExpanded());
    // Records whether the details display shows all its sliders.
    config->Write("CollapsedExpandedState", IsAllSlidersShown());
}

void RIRHostFilterControlPointArea::SetButtonEnabled(BigIconicButton* button, bool enabled)
{
    button->Enable(enabled);
}

void RIRHostFilterControlPointArea::ExpandControlPointList()
{
    listTwirler_->SetExpanded(true);
}

void RIRHostFilterControlPointArea::SetGlobalSelectiveText(bool global)
{
    detailsDisplay_->SetGlobalMode(global);
}

bool RIRHostFilterControlPointArea::IsSliderAvailable(int index) const
{
    return detailsDisplay_->IsSliderAvailable(index);
}

void RIRHostFilterControlPointArea::UpdateResetTooltip()
{
    detailsDisplay_->UpdateResetTooltip();
}

bool RIRHostFilterControlPointArea::IsAllSlidersShown() const
{
    return detailsDisplay_->IsAllSlidersShown();
}

void RIRHostFilterControlPointArea::FocusNextSlider(wxWindow* window)
{
    detailsDisplay_->FocusNextSlider(window);
}

void RIRHostFilterControlPointArea::FocusPreviousSlider(wxWindow* window)
{
    detailsDisplay_->FocusPreviousSlider(window);
}

bool RIRHostFilterControlPointArea::HasSlider(wxWindow* window) const
{
    return detailsDisplay_->HasSlider(window);
}

void RIRHostFilterControlPointArea::ShowSliderSet(bool all)
{
    // The display takes 1 for all sliders and 0 for the short set.
    detailsDisplay_->ShowSliderSet(all ? 1 : 0);
}

void RIRHostFilterControlPointArea::SetDetailsSliderValue(int index, double value)
{
    // Always marked as the same across points, unlike selective-mode updates.
    detailsDisplay_->SetSliderValue(index, value, true);
}

void RIRHostFilterControlPointArea::GetDetailsValues(wxArrayString& values) const
{
    values = detailsDisplay_->GetValues();
}

// clang-format off
wxBEGIN_EVENT_TABLE(RIRHostFilterControlPointArea, wxPanel)
    EVT_COMBOBOX(RIRHostFilterControlPointArea::channelComboBoxId, RIRHostFilterControlPointArea::OnChannelSelected)
    EVT_BUTTON(RIRHostFilterControlPointArea::resetCurvesId, RIRHostFilterControlPointArea::OnResetCurves)
wxEND_EVENT_TABLE()
