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
#include "mainwindow/FinishSequence.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/ImageStepping.h"
#include "mainwindow/ParameterHistory.h"
#include "mainwindow/Publisher.h"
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
class FoldPanel;
class MainWindowKeys;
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

    void OnPreviewUpdate(PreviewChildObjectList* source, PreviewChildEvent* event, PreviewChildObject* child,
                         wxRect* rect) override;

    Preview* GetPreview() const { return preview_; }
    bool HasFilter() const { return filterObject_ != nullptr; }

    bool Layout() override;

protected:
    void DoSetSize(int x, int y, int width, int height, int sizeFlags) override;

private:
    // Tests and benchmarks read the window's children and collaborators through it.
    friend class MainWindowTestView;

    void SaveWindowState();
    PreviewChildObjectList* GetObjectList(int filterIndex) const;
    void BuildWindow(DynamicParametersHostRIR* store, FilterRecord* record, FilterRegistry* registry,
                     std::int32_t imageCount);
    void BuildWithoutFilter(std::int32_t imageCount);
    void SelectFilterEntry();
    void BuildButtonRow(std::int32_t imageCount);
    wxSizer* BuildPreviewArea(const wxString& prefix, const FirstImage& first);
    FoldPanel* BuildControlPointColumn(const wxString& name, const FirstImage& first);
    void BuildNavigator(wxWindow* parent, int width, const wxString& name, const FirstImage& first);
    wxString ImageInfoText(bool shown, wxString* fileName) const;
    void RestoreWindowGeometry();
    void OnControlEvent(wxCommandEvent& event);

    // Built in this order, each from what comes before it; they go in the reverse order.
    ParameterHistory history_;
    HostCallbacks* callbacks_ = nullptr;
    const ImageParametersList* images_ = nullptr; // owned by the application
    FilterRecord* record_ = nullptr;
    DynamicParametersHostRIR* store_ = nullptr;
    FilterRegistry* registry_ = nullptr;
    RIRFilterObject* filterObject_ = nullptr;
    wxString filterEntry_;
    wxArrayString filterNames_;
    ControlIdNames controlIdNames_;
    std::unique_ptr<ColourConverterSimple> colourConverter_;
    std::vector<std::unique_ptr<PreviewChildObjectList>> objectLists_;
    std::vector<PreviewChildObjectList*> objectListPointers_; // the form the previews take
    std::unique_ptr<PreviewChildSelectListener> selectListener_;
    std::unique_ptr<PreviewChildValueListener> valueListener_;

    // The child windows, which the toolkit owns.
    Preview* preview_ = nullptr;
    FoldPanel* controlPointColumn_ = nullptr;
    FoldPanel* navigatorPanel_ = nullptr;
    Navigator* navigator_ = nullptr;
    PreviewControlPanel* controlPanel_ = nullptr;
    RIRHostFilterControlPointArea* controlPointArea_ = nullptr;
    DialogButtonPanel* buttonPanel_ = nullptr;
    RIRHostFilterNamePanel* filterNamePanel_ = nullptr;
    Separator* columnSeparator_ = nullptr;

    // Images, stepping and the finish (RIRHostDialogImages.cpp): the display, the stepping, the
    // finish and the worker's notifications keep their own state; these entry points hand work
    // to them.
public:
    // The open-image list's reports: the run's new size, and each file it could not admit (post
    // marks the last of one report).
    void SetImageCount(std::int32_t count);
    void AddImageName(const wxString& path, std::int32_t code, bool post);
    // OK or Cancel has begun closing the window; the update notice's code does not count.
    bool IsFinishing() const { return finishSequence_.IsClosing(); }

private:
    // Also in a window without a filter (no first image), whose run only counts its images and
    // which can only be cancelled.
    void BuildImageCollaborators(std::int32_t imageCount, FirstImage first);
    void BindImageEvents();

    // The finish drives it; the stepping and the settings read it.
    FinishSequence finishSequence_;
    // Present only over a filter.
    std::unique_ptr<ImageDisplay> display_;
    std::unique_ptr<ImageStepping> stepping_;
    std::unique_ptr<WindowFinish> finish_;
    // Present only over a filter.
    std::unique_ptr<WorkerCompletion> worker_;
    Subscription finishStarted_;

    // Points, armed tools, edits and the window's commands (RIRHostDialogCollaborators.cpp): each
    // keeps its own state; the window builds them and binds its commands to them.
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
};
