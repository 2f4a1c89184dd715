#pragma once

#include <cstdint>
#include <memory>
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
#include "preview/PreviewUpdateListener.h"
#include "widgets/windows/FrameBase.h"

class ColourConverterSimple;
class ControlEventRouter;
class ControlPointEdits;
class DialogButtonPanel;
class DynamicParametersHostRIR;
class FilterRegistry;
class FilterThreadManager;
class FoldPanel;
class FullImageBufferSet;
class MainWindowKeys;
class ImageDisplay;
class Navigator;
class Preview;
class PreviewChildGenericControlPoint;
class PreviewChildObjectList;
class PreviewControlPanel;
class PreviewNotificationRouter;
class RIRFilterObject;
class RIRHostFilterControlPointArea;
class RIRHostFilterNamePanel;
class Separator;
class SettingsCommands;
class SliderDefinitionRegistry;
class UndoCommands;
class ViewCommands;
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

    Preview* GetPreview() const { return preview_; }
    Navigator* GetNavigator() const { return navigator_; }
    PreviewControlPanel* GetControlPanel() const { return controlPanel_; }
    RIRHostFilterControlPointArea* GetControlPointArea() const { return controlPointArea_; }
    DialogButtonPanel* GetButtonPanel() const { return buttonPanel_; }
    PreviewChildObjectList* GetObjectList(int filterIndex) const;
    const wxString& GetFilterEntry() const { return filterEntry_; }
    bool HasFilter() const { return filterObject_ != nullptr; }

    bool Layout() override;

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

    Preview* preview_ = nullptr;
    FoldPanel* controlPointColumn_ = nullptr;
    FoldPanel* navigatorPanel_ = nullptr;
    Navigator* navigator_ = nullptr;
    std::vector<std::unique_ptr<PreviewChildObjectList>> objectLists_;
    std::vector<PreviewChildObjectList*> objectListPointers_; // the form the previews take
    std::unique_ptr<PreviewChildSelectListener> selectListener_;
    std::unique_ptr<PreviewChildValueListener> valueListener_;
    PreviewControlPanel* controlPanel_ = nullptr;
    FilterRecord* record_ = nullptr;
    RIRFilterObject* filterObject_ = nullptr;
    DynamicParametersHostRIR* store_ = nullptr;
    ControlIdNames controlIdNames_;
    std::int32_t imageColourModel_ = 0;
    std::unique_ptr<ColourConverterSimple> colourConverter_;
    std::unique_ptr<FullImageBufferSet> fullImageSet_;
    std::unique_ptr<FilterThreadManager> threadManager_;
    RIRHostFilterControlPointArea* controlPointArea_ = nullptr;
    DialogButtonPanel* buttonPanel_ = nullptr;
    RIRHostFilterNamePanel* filterNamePanel_ = nullptr;
    Separator* columnSeparator_ = nullptr;
    FilterRegistry* registry_ = nullptr;
    wxString filterEntry_;
    wxArrayString filterNames_;
    bool hasImage_ = false;
    ParameterHistory history_;
    HostCallbacks* callbacks_ = nullptr;
    const ImageParametersList* images_ = nullptr; // owned by the application

    // Points, armed tools, edits and the window's commands (RIRHostDialogCollaborators.cpp): each
    // keeps its own state; the window builds them and binds its commands to them.
public:
    // Null in a window without a filter: it has no points and no tools.
    ControlPointOperations* Points() const { return points_.get(); }
    ControlPointEdits* Edits() const { return edits_.get(); }
    ControlEventRouter* Routing() const { return routing_.get(); }
    // Every image opens with its points' effects on, no mask shown, nothing selected and the
    // details display on the global values.
    void ApplyImageSettings(std::int32_t imageIndex);
    const ParameterHistory& GetHistory() const { return history_; }

private:
    void BuildCollaborators();
    void BindCommandEvents();

    std::unique_ptr<ArmedTools> tools_;
    std::unique_ptr<ControlPointOperations> points_;
    std::unique_ptr<ControlPointEdits> edits_;
    std::unique_ptr<ViewCommands> view_;
    std::unique_ptr<UndoCommands> undo_;
    std::unique_ptr<SettingsCommands> settings_;
    std::unique_ptr<ControlEventRouter> routing_;
    std::unique_ptr<MainWindowKeys> keys_;
    std::unique_ptr<PreviewNotificationRouter> notifications_;
    // end of points, tools, edits and commands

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
    std::int32_t settingsHeldFor_ = -1;
    // end of images and finish

public:
    // OK or Cancel has begun closing the window; the update notice's code does not count.
    bool IsFinishing() const { return finish_.Sequence().IsClosing(); }
};
