#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <wx/font.h>
#include <wx/gdicmn.h>
#include <wx/string.h>

#include "engine/interface/PinxHandle.h"
#include "mainwindow/BandSelection.h"
#include "mainwindow/ControlPointCreation.h"
#include "mainwindow/ControlPointGroups.h"
#include "mainwindow/ControlPointPlacement.h"
#include "mainwindow/ImageNotices.h"
#include "mainwindow/MaskPreview.h"
#include "mainwindow/Publisher.h"
#include "mainwindow/UndoReplay.h"
#include "widgets/DynamicControlInterface.h"

class ArmedTools;
class ImageDisplay;
class DynamicParametersHostRIR;
class FilterRegistry;
class FoldPanel;
class ParameterHistory;
class PostedPreviewEvent;
class Preview;
class PreviewChildGenericControlPoint;
class PreviewChildObject;
class PreviewChildObjectList;
class RIRHostFilterControlPointArea;
class SliderDefinitionRegistry;
struct FilterRecord;
class wxWindow;

// What the point operations work through. All of it belongs to the window, which outlives them.
struct ControlPointOperationsParts
{
    wxWindow* window = nullptr; // the questions' parent
    DynamicParametersHostRIR& store;
    ParameterHistory& history;
    FilterRegistry& registry;
    FilterRecord* record = nullptr;
    wxString filterEntry;
    // By filter index, as the previews take them.
    std::vector<PreviewChildObjectList*> lists;
    Preview* preview = nullptr;
    RIRHostFilterControlPointArea* area = nullptr;
    FoldPanel* column = nullptr;
    wxFont font;
    // Its colour model changes when an image of another mode is shown.
    ImageDisplay& display;
};

// The current filter's control points: the on-image points and their parameter sets kept in
// step while points are made, moved, grouped, copied and deleted. Ids stay 0 to count - 1, each
// point's id naming its parameters "F.Handle[id]".
class ControlPointOperations final : public ControlPointReplayTarget
{
public:
    using ControlPointList = std::vector<PreviewChildGenericControlPoint*>;

    // The points follow the image whose values the store holds.
    ControlPointOperations(ControlPointOperationsParts parts, ArmedTools& tools,
                           Publisher<ImageSettingsApplied>& settingsApplied,
                           Publisher<ImageSettingsReleased>& settingsReleased);
    // Its placement and band hold on to it.
    ControlPointOperations(const ControlPointOperations&) = delete;
    ControlPointOperations& operator=(const ControlPointOperations&) = delete;

    // The control points of a filter's list, in list order.
    ControlPointList GetControlPoints(const wxString& filterEntry) const;
    ControlPointList GetSelectedControlPoints(const wxString& filterEntry) const;
    // In the current filter's list; null when there is none with that id.
    PreviewChildGenericControlPoint* FindControlPointById(int id) const;
    PreviewChildGenericControlPoint* FindControlPointObject(int id) const;
    // The first point whose active flag is set.
    PreviewChildGenericControlPoint* GetActiveControlPoint() const;
    void DeselectAllControlPoints();
    bool SampleImageColour(const wxPoint& position, ColourValue* colour, bool filtered);
    // The unfiltered image's colour there, or zeros in the image's colour model.
    ColourValue ColourUnder(const wxPoint& position);
    SliderDefinitionRegistry* GetAttachedObject(const wxString& filterEntry, const wxString& key) const;
    // The current filter's points as the grouping decisions take them.
    GroupedPoints DescribeGroups() const;
    // 0 compact, 1 expanded, anything else keeps each point's form and rewrites its handle type.
    void SetControlPointsExpanded(int mode);
    // A point shows no row for an adjustment that is switched off.
    void HideMutedRows(PreviewChildGenericControlPoint* point) const;
    void OnFilterParameterChanged(const ParamObjectPtr& oldValue, const ParamObjectPtr& newValue,
                                  const wxString& name, const wxString& filterEntry);

    // index -1 appends; null, with nothing written, for an index beyond the points.
    PreviewChildGenericControlPoint* CreateControlPoint(const wxString& filterEntry, const PinxHandle& handle,
                                                        double structure, double shadow, std::int32_t groupId,
                                                        const wxPoint& position, const wxPoint& imageSize,
                                                        int index, bool record, const ControlHandle& control);
    // The points the store holds, shown when the window opens with an empty list.
    void RecreateControlPoints();
    // An image's points as its settings left them in the store, with nothing selected.
    void ShowImageControlPoints();
    void StoreControlPoint(const wxString& filterEntry, PreviewChildGenericControlPoint* point);
    void RemoveControlPointParameters(const wxString& filterEntry, int id, bool record);
    void DeleteControlPoint(const wxString& filterEntry, std::int32_t id, bool record) override;
    // The filter's points and their parameters go; the removals stay in the open undo step.
    void RemoveAllControlPoints(const wxString& filterEntry);
    // Asks before deleting more than one point.
    void ConfirmDeleteControlPoints(const wxString& filterEntry);
    // Undo and redo bring a point back here, into the group it belongs to now.
    void RecreateControlPoint(const RecreatedControlPoint& point, bool record) override;
    // The group, ungroup and details buttons and the active point follow the selection.
    void UpdateControlPointControls();
    void RefreshControlPointPanels();
    void ToggleAllEffects();

    void SelectAllControlPoints();
    // Each of these is one undo step.
    void GroupSelectedControlPoints();
    void UngroupSelectedControlPoints();

    // Empty unless head is a group head.
    ControlPointList GetGroupMembers(const wxString& filterEntry,
                                     const PreviewChildGenericControlPoint* head) const;
    // A head clicked on the image selects its members, or deselects them when all were selected.
    void ToggleMembersOf(int headId);

    // A list event the window posted to itself, handled once the preview's mouse handling is over;
    // whether it changed the selection.
    bool OnPostedEvent(const PostedPreviewEvent& posted);

    // The add and paste tools, copies and duplicates.
    ControlPointPlacement& Placement() { return placement_; }
    // The rubber band and the shift-drag it arms.
    BandSelection& Band() { return band_; }

    PreviewChildObjectList* ObjectListOf(const wxString& filterEntry) const;
    wxPoint RecordImageSize() const;
    wxRect FilterRect() const;
    // A copy of the point with its stored values, in its group.
    PreviewChildGenericControlPoint* DuplicateControlPoint(const wxString& filterEntry,
                                                           PreviewChildGenericControlPoint* point);

private:
    PreviewChildGenericControlPoint* BuildControlPoint(const wxString& filterEntry, int id,
                                                       const PinxHandle& handle, const wxString& typeName);
    PreviewChildGenericControlPoint* ShowStoredControlPoint(int id);
    void RefreshControlPointFromParameters(const wxString& filterEntry, int id);
    void MakeGroupHead(PreviewChildGenericControlPoint* point);
    void MoveGroupHeadsToSelection();
    void ApplyGrouping();
    void ApplyUngrouping();
    void RegroupInOneStep(void (ControlPointOperations::*regroup)());
    void ReturnToCurrentGroup(PreviewChildGenericControlPoint* point);

    ControlPointOperationsParts parts_;
    ArmedTools& tools_;
    ControlPointPlacement placement_;
    BandSelection band_;
    MaskPreview maskPreview_;
    Subscription settingsApplied_;
    Subscription settingsReleased_;
};
