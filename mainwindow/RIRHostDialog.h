#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <wx/arrstr.h>
#include <wx/timer.h>

#include "cppanels/ControlIdNames.h"
#include "host/ImageParameters.h"
#include "mainwindow/ArmedTools.h"
#include "mainwindow/ControlPointOperations.h"
#include "mainwindow/ImageStepping.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/WindowFinish.h"
#include "preview/PreviewChildListeners.h"
#include "preview/PreviewCodes.h"
#include "preview/PreviewGeometry.h"
#include "preview/PreviewUpdateListener.h"
#include "widgets/DynamicControlInterface.h"
#include "widgets/windows/FrameBase.h"

class ColourConverterSimple;
class ControlPointEdits;
class DialogButtonPanel;
class DynamicParametersHostRIR;
class FilterRegistry;
class FilterThreadManager;
class FoldPanel;
class FullImageBufferSet;
class ImageDisplay;
class Navigator;
class Preview;
class PreviewChildGenericControlPoint;
class PreviewChildObjectList;
class PreviewControlPanel;
class RIRFilterObject;
class RIRHostFilterControlPointArea;
class RIRHostFilterNamePanel;
class Separator;
class SliderDefinitionRegistry;
class WorkerCompletion;
struct FilterRecord;
struct HostCallbacks;
class wxProcessEvent;

// The editing window: preview with its control panel, the filter header, the control-point column,
// the navigator and the button row, over one filter of the registry. It is built whole in its
// constructor; without a filter to edit it only shows why and offers Cancel.
class RIRHostDialog : public FrameBase, public PreviewUpdateListener
{
public:
    RIRHostDialog(wxWindow* parent, DynamicParametersHostRIR* store, FilterRecord* record,
                  FilterRegistry* registry, HostCallbacks* callbacks, std::int32_t imageCount,
                  const ImageParametersList* images);
    ~RIRHostDialog() override;

    void SaveWindowState();
    void InvalidatePreviews(bool refresh);

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;

    Preview* GetPreview() const { return preview; }
    Navigator* GetNavigator() const { return navigator; }
    PreviewControlPanel* GetControlPanel() const { return controlPanel; }
    RIRHostFilterControlPointArea* GetControlPointArea() const { return controlPointArea; }
    DialogButtonPanel* GetButtonPanel() const { return buttonPanel; }
    PreviewChildObjectList* GetObjectList(int filterIndex) const;
    const wxString& GetFilterEntry() const { return filterEntry; }
    bool HasFilter() const { return filterObject != nullptr; }

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    void BuildWindow(DynamicParametersHostRIR* store, FilterRecord* record, FilterRegistry* registry);
    void BuildWithoutFilter();
    void SelectFilterEntry();
    void BuildButtonRow();
    wxSizer* BuildPreviewArea(const wxString& prefix);
    FoldPanel* BuildControlPointColumn(const wxString& name);
    void BuildNavigator(wxWindow* parent, int width, FilterRecord* record, RIRFilterObject* filter,
                        const wxString& name);
    wxString ImageInfoText(wxString* fileName) const;
    void RestoreWindowGeometry();
    void OnControlEvent(wxCommandEvent& event);

    Preview* preview = nullptr;
    FoldPanel* controlPointColumn = nullptr;
    FoldPanel* navigatorPanel = nullptr;
    Navigator* navigator = nullptr;
    std::vector<std::unique_ptr<PreviewChildObjectList>> objectLists;
    std::vector<PreviewChildObjectList*> objectListPointers; // the form the previews take
    std::unique_ptr<PreviewChildSelectListener> selectListener;
    std::unique_ptr<PreviewChildValueListener> valueListener;
    PreviewControlPanel* controlPanel = nullptr;
    FilterRecord* record = nullptr;
    RIRFilterObject* filterObject = nullptr;
    DynamicParametersHostRIR* store = nullptr;
    ControlIdNames controlIdNames;
    std::int32_t imageColourModel = 0;
    std::unique_ptr<ColourConverterSimple> colourConverter;
    std::unique_ptr<FullImageBufferSet> fullImageSet;
    std::unique_ptr<FilterThreadManager> threadManager;
    RIRHostFilterControlPointArea* controlPointArea = nullptr;
    DialogButtonPanel* buttonPanel = nullptr;
    RIRHostFilterNamePanel* filterNamePanel = nullptr;
    Separator* columnSeparator = nullptr;
    FilterRegistry* registry = nullptr;
    wxString filterEntry;
    wxArrayString filterNames;
    bool hasImage = false;
    ParameterHistory history;
    HostCallbacks* callbacks = nullptr;
    const ImageParametersList* images = nullptr; // owned by the application

    // Routing, points, armed tools and edits (RIRHostDialogRouting.cpp and its neighbours): the
    // points and the armed tools keep their own state; these entry points hand work to them.
public:
    using ControlPointList = ControlPointOperations::ControlPointList;
    // The control points of a filter's list, in list order.
    ControlPointList GetControlPoints(const wxString& filterEntry) const;
    ControlPointList GetSelectedControlPoints(const wxString& filterEntry) const;
    // In the current filter's list; null when there is none with that id.
    PreviewChildGenericControlPoint* FindControlPointById(int id) const;
    PreviewChildGenericControlPoint* FindControlPointObject(int id) const;
    // Empty unless head is a group head.
    ControlPointList GetGroupMembers(const wxString& filterEntry,
                                     const PreviewChildGenericControlPoint* head) const;
    SliderDefinitionRegistry* GetAttachedObject(const wxString& filterEntry, const wxString& key) const;
    void DeselectAllControlPoints();
    bool SampleImageColour(const wxPoint& position, ColourValue* colour, bool filtered);
    // index -1 appends; null, with nothing written, for an index beyond the points.
    PreviewChildGenericControlPoint* CreateControlPoint(const wxString& filterEntry, const PinxHandle& handle,
                                                        double structure, double shadow, std::int32_t groupId,
                                                        const wxPoint& position, const wxPoint& imageSize,
                                                        int index, bool record, const ControlHandle& control);
    void StoreControlPoint(const wxString& filterEntry, PreviewChildGenericControlPoint* point);
    void RemoveControlPointParameters(const wxString& filterEntry, int id, bool record);
    void AddControlPointAt(const wxString& filterEntry, const wxPoint& position);
    // Nothing while the clipboard holds nothing.
    void PasteControlPointAt(const wxString& filterEntry, const wxPoint& position);
    void OnFilterParameterChanged(const ParamObjectPtr& oldValue, const ParamObjectPtr& newValue,
                                  const wxString& name, const wxString& filterEntry);
    void ApplyImageSettings(std::int32_t imageIndex);
    void UpdateControlPointControls();
    void RefreshControlPointPanels();
    // Decides by the registered name, the event's id and its type which operation runs.
    void RouteControlEvent(wxCommandEvent& event, const wxString& name);
    void ToggleSidePanels();

    // Slider, toggle and curve edits (RIRHostDialogEdits.cpp).
    void SetSelectedControlPointValues(const std::array<double, 10>& values, std::int32_t type,
                                       std::int32_t effectActive, float size, std::int32_t spare,
                                       std::int32_t mask);
    // The details display's reset button: zero values, and in selective mode the new-point size,
    // the shown form and the effect on.
    void ResetDetailsValues();
    void UpdateColourPickerSwatch();
    // After a filtered buffer is ready: each point's mean colour as the display shows it.
    void UpdateUserColours(wxObject* buffer);
    const ParameterHistory& GetHistory() const { return history; }

private:
    void BuildPointCollaborators();
    void BindRoutingEvents();
    void BindNotificationEvents();
    void BindPointEvents();
    // A button of the column or the details display whose name is a filter parameter; the event's
    // string says which.
    void OnControlPointButton(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                              const wxString& filterEntry);
    // The custom tool of the main preview or the navigator: press 4, drag 5, release 6.
    void OnPreviewToolEvent(wxCommandEvent& event, const wxString& parameter, const wxString& name,
                            const wxString& filterEntry);
    void OnViewControl(wxCommandEvent& event, const wxString& prefix, const wxString& rest);
    void OnTwirlerEvent(wxCommandEvent& event, const wxString& name);
    void OnListSelection(wxCommandEvent& event, const wxString& name);
    void OnNavigatorNotify(wxCommandEvent& event);
    void OnControlPanelNotify(wxCommandEvent& event);
    void OnControlPointEvent(wxCommandEvent& event);
    void OnPreviewNotify(wxCommandEvent& event);
    void OnPreviewZoomChanged(PreviewZoomMode mode, const ZoomFraction& zoom);
    void OnCharHook(wxKeyEvent& event);
    // A control that is disabled or hidden while it has the focus leaves the window without one,
    // and then no key reaches the hook: the preview takes the focus back.
    void KeepKeyboardFocus(wxIdleEvent& event);
    // Up or Down among the details sliders, or on the active point; false when neither applies.
    bool OnArrowKey(const wxKeyEvent& event);
    void OnZoom(wxCommandEvent& event);
    void OnPreviewMode(wxCommandEvent& event);
    void OnToggleFullScreen(wxCommandEvent& event);
    void OnToggleSliderSet(wxCommandEvent& event);
    void OnTogglePreview(wxCommandEvent& event);
    void OnLogFileName(wxCommandEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void RefreshAfterHistoryStep();
    void ChooseColourInDialog(const wxString& pickerName, const wxString& filterEntry);
    void PickColourFromImage(const wxString& toolName, const wxString& filterEntry, const wxPoint& position);
    void ApplyUserColour(const wxString& pickerName, const wxColour& oldColour, const wxColour& colour,
                         const wxString& filterEntry);

    // Every muted adjustment on again with its global value 0; the caller closes the step.
    void ReenableMutedAdjustments();

    // Present only over a filter: a window without one has no points and no tools.
    std::unique_ptr<ArmedTools> tools_;
    std::unique_ptr<ControlPointOperations> points_;
    std::unique_ptr<ControlPointEdits> edits_;
    // end of routing, points and edits

    // Images, stepping and the finish (RIRHostDialogImages.cpp): the stepping, the display, the
    // finish and the worker's notifications keep their own state; these entry points hand work
    // to them.
public:
    // The open-image list's reports: the run's new size, and each file it could not admit (post
    // marks the last of one report).
    void SetImageCount(std::int32_t count);
    void AddImageName(const wxString& path, std::int32_t code, bool post);
    void OnOK();
    void Cancel();

    const ImageRun& GetImageRun() const { return stepping_.Run(); }
    bool IsWorkerBusy() const;
    const FinishSequence& GetFinish() const { return finish_.Sequence(); }

private:
    // Also in a window without a filter, whose run only counts its images and which can only be
    // cancelled.
    void BuildImageCollaborators();

    ImageStepping stepping_;
    WindowFinish finish_;
    // Present only over a filter.
    std::unique_ptr<ImageDisplay> display_;
    std::unique_ptr<WorkerCompletion> worker_;
    // The image whose values the store holds, -1 for none (during a load, say).
    std::int32_t settingsHeldFor = -1;
    // end of images and finish

    // Settings, update check and help (RIRHostDialogSettings.cpp).
public:
    // OK or Cancel has begun closing the window; the update notice's code does not count.
    bool IsFinishing() const { return finish_.Sequence().IsClosing(); }
    void SetControlPointsDrawOnlySelected(bool only);
    // Once per run, at the first activation.
    void ScheduleUpdateCheck();

private:
    void BindSettingsEvents();
    void OnSettings(wxCommandEvent& event);
    void OnHelp(wxCommandEvent& event);
    void OnUpdateCheckerEnded(wxProcessEvent& event);
    void OnShowUpdateNotification(wxCommandEvent& event);
    // end of settings
};
