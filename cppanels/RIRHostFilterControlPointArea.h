#pragma once

#include <vector>

#include <wx/event.h>
#include <wx/panel.h>

#include "cppanels/ControlIdNames.h"
#include "preview/PreviewUpdateListener.h"

class wxBoxSizer;
class BigIconicButton;
class CPDetailsdisplay;
class CPListbox;
class DynamicParameters;
class IconicComboBox;
class LevelAndCurvesControl;
class PreviewChildGenericControlPoint;
class PreviewChildObjectList;
class TextualButton;
class Twirler;

// The column beside the preview: the Add, Group and Ungroup toolbar, the details display with
// the adjustment sliders, the collapsible control-point list with Duplicate and Delete, and the
// collapsible levels-and-curves editor. It handles none of its controls itself: each reports to
// the creator's sink and handler method, and its id is entered in the creator's map under the
// dotted parameter name it stands for. Only the curves' channel choice (id 1000) and Reset (id
// 1001) are handled here. It listens to the image's control points while it lives.
class RIRHostFilterControlPointArea : public wxPanel, public PreviewUpdateListener
{
public:
    static constexpr int channelComboBoxId = 1000;
    static constexpr int resetCurvesId = 1001;

    // objectList may be null: the column then follows no control points. Without a sink or a
    // handler method nothing is routed. controlNames must be given.
    RIRHostFilterControlPointArea(wxWindow* parent, wxWindowID id, const wxString& entryName,
                                  DynamicParameters* parameters, PreviewChildObjectList* objectList,
                                  wxEvtHandler* eventSink, wxObjectEventFunction eventHandler,
                                  ControlIdNames* controlNames, const wxString& name);
    ~RIRHostFilterControlPointArea() override;

    // Writes which sections are expanded and whether all sliders are shown to the configuration.
    void SavePanelState();

    // Follows the image's points: selection into the list, and the details display.
    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;
    // Rebuilds every row from the image's points and the store.
    void RefreshControlPointList();
    void UpdateControlPointRow(PreviewChildGenericControlPoint* point);
    // Loads the mute switches, and the values of the global adjustments or of the selected points;
    // a point value being dragged (name) stays defined.
    void UpdateDetailsDisplay(const wxString& name);

    void ExpandControlPointList();
    void SetGlobalSelectiveText(bool global);
    void EnableGroupButton() { SetButtonEnabled(groupButton_, true); }
    void DisableGroupButton() { SetButtonEnabled(groupButton_, false); }
    void EnableUngroupButton() { SetButtonEnabled(ungroupButton_, true); }
    void DisableUngroupButton() { SetButtonEnabled(ungroupButton_, false); }
    // Back to the master curve, in the combo box and the editor.
    void ResetLevelsAndCurvesChannel();

    // The details display's answers.
    bool IsSliderAvailable(int index) const;
    void UpdateResetTooltip();
    bool IsAllSlidersShown() const;
    void FocusNextSlider(wxWindow* window);
    void FocusPreviousSlider(wxWindow* window);
    bool HasSlider(wxWindow* window) const;
    void ShowSliderSet(bool all);
    void SetDetailsSliderValue(int index, double value);
    void GetDetailsValues(wxArrayString& values) const;

    CPListbox* GetControlPointList() const { return controlPointList_; }
    CPDetailsdisplay* GetDetailsDisplay() const { return detailsDisplay_; }
    BigIconicButton* GetAddButton() const { return addButton_; }
    BigIconicButton* GetGroupButton() const { return groupButton_; }
    BigIconicButton* GetUngroupButton() const { return ungroupButton_; }
    TextualButton* GetDeleteButton() const { return deleteButton_; }
    TextualButton* GetDuplicateButton() const { return duplicateButton_; }
    Twirler* GetListTwirler() const { return listTwirler_; }
    Twirler* GetCurvesTwirler() const { return curvesTwirler_; }
    IconicComboBox* GetChannelComboBox() const { return channelComboBox_; }
    LevelAndCurvesControl* GetCurvesControl() const { return curvesControl_; }

private:
    bool Routed() const { return eventSink_ && eventHandler_; }
    void ListenToObjects(bool listen);
    void BuildPanels();
    void InitFont();
    BigIconicButton* AddToolbarButton(const char* const* icon, const char* const* disabledIcon,
                                      const char* tooltipKey, int skin, const wxString& name,
                                      const wxString& eventString);
    wxWindow* AddToolbarLabel(const char* labelKey);
    void BuildDetailsDisplay();
    void BuildControlPointList();
    TextualButton* AddListButton(wxWindow* parent, const char* labelKey, const char* tooltipKey,
                                 const wxString& name);
    void BuildLevelsAndCurvesPanel();
    void LoadLevelsAndCurves();
    // Shows the stored state of the toolbar button's bool parameter, creating it as false, and
    // attaches the button to it.
    void BindToggleButton(BigIconicButton* button, const wxString& name);
    void SetButtonEnabled(BigIconicButton* button, bool enabled);

    // The image's selection into the list; Delete, Duplicate and the details display follow it.
    void SyncListSelection();
    // All ten sliders while any selected point is drawn expanded, the four otherwise; only in
    // selective mode and while a point is selected.
    void SyncSliderSet();
    // Whether any row is selected; Delete and Duplicate follow it.
    bool EnableEditButtons();
    void EnableBySelection();
    // The point's value, or its group head's when it is a member.
    double GetControlPointValue(PreviewChildGenericControlPoint* point, const wxString& name);
    // A group head and its members in list order; empty for any other point.
    std::vector<PreviewChildGenericControlPoint*> CollectGroupMembers(PreviewChildGenericControlPoint* point);
    PreviewChildGenericControlPoint* FindControlPointById(int id);
    bool IsAnyRowSelected(const std::vector<PreviewChildGenericControlPoint*>& points) const;
    void FillRow(int row, PreviewChildGenericControlPoint& point);

    void OnChannelSelected(wxCommandEvent& event);
    void OnResetCurves(wxCommandEvent& event);
    void OnListSelection(wxCommandEvent& event);

    wxBoxSizer* mainSizer_ = nullptr;
    wxFont columnFont_;
    CPListbox* controlPointList_ = nullptr;
    CPDetailsdisplay* detailsDisplay_ = nullptr;
    BigIconicButton* addButton_ = nullptr;
    BigIconicButton* groupButton_ = nullptr;
    BigIconicButton* ungroupButton_ = nullptr;
    Twirler* listTwirler_ = nullptr;
    Twirler* curvesTwirler_ = nullptr;
    DynamicParameters* parameters_;
    PreviewChildObjectList* objectList_;
    // The object whose selection the column is changing itself; its events are not echoed.
    PreviewChildObject* changingObject_ = nullptr;
    wxString entryName_;
    wxEvtHandler* eventSink_;
    wxObjectEventFunction eventHandler_;
    ControlIdNames* controlNames_;
    TextualButton* deleteButton_ = nullptr;
    TextualButton* duplicateButton_ = nullptr;
    IconicComboBox* channelComboBox_ = nullptr;
    LevelAndCurvesControl* curvesControl_ = nullptr;
    TextualButton* resetButton_ = nullptr;

    wxDECLARE_EVENT_TABLE();
};
