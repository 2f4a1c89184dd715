#include "mainwindow/RIRHostDialog.h"

#include <wx/config.h>
#include <wx/sizer.h>
#include <wx/tooltip.h>

#include "adjustments/SliderDefinitionRegistry.h"
#include "adjustments/SliderDefinitions.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "cppanels/RIRHostFilterNamePanel.h"
#include "engine/interface/FilterRecord.h"
#include "host/FilterRegistry.h"
#include "host/HostCallbacks.h"
#include "host/RIRFilterObject.h"
#include "mainwindow/ControlEventRouter.h"
#include "mainwindow/ControlPointEdits.h"
#include "mainwindow/ControlPointParameterSet.h"
#include "mainwindow/ControlRouting.h"
#include "mainwindow/ImageDisplay.h"
#include "mainwindow/ImageInfoText.h"
#include "mainwindow/ImageRun.h"
#include "mainwindow/MainWindowAccelerators.h"
#include "mainwindow/MainWindowButtons.h"
#include "mainwindow/MainWindowIcon.h"
#include "mainwindow/MainWindowKeys.h"
#include "mainwindow/MainWindowTitleMark.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/PreviewNotificationRouter.h"
#include "mainwindow/RIRHostDialogIds.h"
#include "mainwindow/SettingsCommands.h"
#include "mainwindow/UndoCommands.h"
#include "mainwindow/ViewCommands.h"
#include "mainwindow/WindowMinimumSize.h"
#include "mainwindow/WorkerCompletion.h"
#include "params/DynamicParametersHostRIR.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Navigator.h"
#include "preview/Preview.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewChildObjectList.h"
#include "preview/PreviewControlPanel.h"
#include "widgets/containers/FoldPanel.h"
#include "widgets/controls/DialogButtonPanel.h"
#include "widgets/controls/Separator.h"
#include "widgets/draw/ColourConverterSimple.h"
#include "widgets/draw/SkinPalette.h"
#include "widgets/loc/Localize.h"

// The skinned frame is top-level: it takes no parent.
RIRHostDialog::RIRHostDialog(wxWindow* /*parent*/, DynamicParametersHostRIR* store, FilterRecord* record,
                             FilterRegistry* registry, HostCallbacks* callbacks, std::int32_t imageCount,
                             const ImageParametersList* images)
    : callbacks_(callbacks), images_(images)
{
    // No window of the program handles update-UI events; by default the toolkit's idle pass sends
    // one to every window, passed up through all its parents, after each burst of events.
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    BuildWindow(store, record, registry, imageCount);
    // Every image starts from the store's values, the first image's among them.
    if (images != nullptr && store != nullptr)
        for (const auto& image : *images)
            ::StoreImageSettings(*store, *image);
}

RIRHostDialog::~RIRHostDialog()
{
    // A load still running fills the image buffer and posts here: it ends first. So does a write,
    // after its running step; the buffer it held is given back.
    if (stepping_)
        stepping_->Shutdown();
    if (finish_)
        finish_->DropWriter();
    // Marks the window as going, so the previews drop their blocks at once instead of handing
    // them to the worker.
    SendDestroyEvent();
    if (display_)
        display_->StopWorker();
    if (preview_ != nullptr)
        preview_->Tools().ClearLoupe();
    // The child windows listen to the object lists: they go while the lists still exist.
    DestroyChildren();
    // A size event while the frame goes finds no preview.
    preview_ = nullptr;
    navigator_ = nullptr;
    for (auto& list : objectLists_)
        if (list)
            list->RemoveListener(this);
    // The rest goes in the reverse order of its declaration.
}

void RIRHostDialog::BuildWindow(DynamicParametersHostRIR* store, FilterRecord* record,
                                FilterRegistry* registry, std::int32_t imageCount)
{
    this->store_ = store;
    this->record_ = record;
    this->registry_ = registry;
    FirstImage first;
    if (record != nullptr)
    {
        first.shown = RecordHasImage(record);
        const qorRect rect = GetRecordFilterRect(record);
        SetSizeDefinitionMaximum(0.9 * std::max(rect.width, rect.height));
    }
    if (registry != nullptr)
        registry->GetFilterNames(&filterNames_);
    if (registry == nullptr || filterNames_.empty() || store == nullptr)
    {
        BuildWithoutFilter(imageCount);
        return;
    }
    SelectFilterEntry();
    filterObject_ = registry->GetFilterObject(filterEntry_);

    colourConverter_ = std::make_unique<ColourConverterSimple>();
    // A window built over an image already in: its whole-image blocks below work on that image.
    if (first.shown)
        TellFilterOfImage(*filterObject_, *record);
    first.imageSet =
        std::make_unique<FullImageBufferSet>(record, colourConverter_.get(), filterObject_, 8, nullptr, true);
    FrameBase::Create(MainWindowTitleMark(), "Lumora 2", wxPoint(0, 0), wxSize(300, 200));

    objectLists_.resize(filterNames_.size());
    objectListPointers_.assign(filterNames_.size(), nullptr);
    for (const wxString& name : filterNames_)
    {
        const auto index = static_cast<std::size_t>(registry->GetFilterIndex(name));
        if (index >= objectLists_.size() || objectLists_[index])
            continue;
        objectLists_[index] = std::make_unique<PreviewChildObjectList>(static_cast<int>(index), name);
        objectLists_[index]->AddListener(this);
        objectListPointers_[index] = objectLists_[index].get();
    }

    first.colourModel = ImageColourModel(record != nullptr ? record->imageMode : 0);
    first.worker = std::make_unique<FilterThreadManager>(RIRHostDialogId::FilterThread, GetEventHandler(),
                                                         first.imageSet.get());
    first.imageSet->SetThreadManager(first.worker.get());

    BuildButtonRow(imageCount);
    wxSizer* previewArea = BuildPreviewArea(ViewControlPrefix, first);
    if (preview_ != nullptr && navigator_ != nullptr)
    {
        preview_->Tools().SetLoupe(navigator_);
        navigator_->SetTrackedPreview(preview_);
    }
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(previewArea, 1, wxEXPAND);
    content->Add(buttonPanel_, 0, wxEXPAND);
    SetContentSizer(content);
    Layout();

    wxToolTip::Enable(true);
    wxToolTip::SetDelay(500);
    RestoreWindowGeometry();

    filterNamePanel_->SelectFilter(filterEntry_);
    controlPointColumn_->Refit();
    BuildImageCollaborators(imageCount, std::move(first));
    BuildCollaborators();
    PreviewBufferFiltered* second = display_->ImageSet().GetSecondFilteredBuffer();
    edits_->UpdateUserColours(second != nullptr ? second : display_->ImageSet().GetFilteredBuffer());
    (*registry->GetAttachedObjects(filterEntry_))[ControlPointSliderSet] = GetSliderDefinitions();
    points_->RecreateControlPoints();

    const std::vector<wxAcceleratorEntry> entries = MainWindowAccelerators();
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    SetIcon(MainWindowIcon());
    BindCommandEvents();
    points_->UpdateControlPointControls();
    BindImageEvents();
}

// Start-up passes no registry only when the built-in filters failed to load: there is nothing to
// edit, so the window says so and can only be cancelled.
void RIRHostDialog::BuildWithoutFilter(std::int32_t imageCount)
{
    FrameBase::Create(MainWindowTitleMark(), "Lumora 2", wxPoint(0, 0), wxSize(300, 200));
    DialogButtonSpecMap specs;
    specs[DialogButtonKind::Cancel] = {DialogButtonKind::Cancel, RIRHostDialogId::Cancel,
                                       Localize("@RIRHost.DialogButtons.Cancel.Label"),
                                       Localize("@RIRHost.DialogButtons.Cancel.Tooltip"), true};
    buttonPanel_ = new DialogButtonPanel(this, specs, 0);
    BuildImageCollaborators(imageCount, {});
    BindImageEvents();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddStretchSpacer(1);
    content->Add(buttonPanel_, 0, wxEXPAND);
    SetContentSizer(content);
    Layout();
    ShowError(this, Localize("@RIRHost.WarningsErrors.NoFilters"));
}

void RIRHostDialog::SelectFilterEntry()
{
    const bool stored = store_->GetString("SelectedFilter", &filterEntry_);
    if (stored && filterNames_.Index(filterEntry_, true) != wxNOT_FOUND)
        return;
    filterEntry_ = filterNames_[0];
    store_->SetString("SelectedFilter", filterEntry_);
}

// The run starts at its first image.
void RIRHostDialog::BuildButtonRow(std::int32_t imageCount)
{
    bool brushDisabled = false;
    store_->GetBool("disable_brush", &brushDisabled);
    buttonPanel_ = new DialogButtonPanel(this, MainWindowButtonSpecs(imageCount, !brushDisabled), 0);
    if (!ShowsImageNavigation(imageCount))
    {
        buttonPanel_->ShowNavigation(false);
        return;
    }
    buttonPanel_->ShowNavigation(true);
    const ImageNavigation navigation = NavigationFor(0, imageCount);
    buttonPanel_->SetNavigationState(navigation.previous, navigation.next, navigation.text);
}

wxSizer* RIRHostDialog::BuildPreviewArea(const wxString& prefix, const FirstImage& first)
{
    // The view bar of the edited image, the separator view and the split view, and the Preview
    // check box; no filter browser, colour views or print impression.
    controlPanel_ = new PreviewControlPanel(this, RIRHostDialogId::ControlPanel,
                                            {.imageMode = first.colourModel, .previewCheck = true});
    wxArrayString displayNames;
    for (const wxString& name : filterNames_)
        displayNames.Add(registry_->GetDisplayName(name));
    const PreviewZoomMode zoomMode = controlPanel_->GetZoomMode();

    BuildControlPointColumn(prefix + ".Ctrl", first);

    navigatorPanel_ = new FoldPanel(this, 0, true);
    const wxString title =
        Localize(zoomMode == PreviewZoomMode::Fit ? "@RIRHost.CtrlPanel.View.Loupe.Title"
                                                  : "@RIRHost.CtrlPanel.View.Navigator.Title");
    navigatorPanel_->AddArea(title, navigator_, true, 7, nullptr, nullptr, false);
    navigator_->SetLoupeMode(zoomMode == PreviewZoomMode::Fit, true);
    navigatorPanel_->Expand(navigator_, wxConfigBase::Get()->ReadBool("ShowLoupe", true));
    controlPanel_->EnableSoftproofChoices(true);

    selectListener_ = std::make_unique<PreviewChildSelectListener>(
        objectListPointers_.data(), static_cast<unsigned>(objectListPointers_.size()));
    valueListener_ = std::make_unique<PreviewChildValueListener>(
        objectListPointers_.data(), static_cast<unsigned>(objectListPointers_.size()));
    int zoomNum = 0, zoomDen = 0;
    if (zoomMode != PreviewZoomMode::Fit)
        controlPanel_->GetScale(&zoomNum, &zoomDen);

    filterNamePanel_ = new RIRHostFilterNamePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0x80000,
                                                  "FilterNamePanel");
    filterNamePanel_->SetFilterNames(filterNames_, displayNames);

    wxString fileName;
    const wxString info = ImageInfoText(first.shown, &fileName);
    preview_ = new Preview(this, {.id = RIRHostDialogId::MainPreview,
                                  .zoom = {zoomNum, zoomDen},
                                  .viewMode = controlPanel_->GetViewMode(),
                                  .record = record_,
                                  .converter = colourConverter_.get(),
                                  .filter = filterObject_,
                                  .fullImageSet = first.imageSet.get(),
                                  .threadManager = first.worker.get(),
                                  .lists = objectListPointers_,
                                  .size = wxSize(400, 400),
                                  .framed = true,
                                  .zoomMode = zoomMode,
                                  .separatorHandle = true,
                                  .skin = controlPanel_->GetAppearance(),
                                  .title = fileName,
                                  .secondTitle = info});
    preview_->BuildZoomSteps();
    controlPanel_->SetPreview(preview_);
    controlPanel_->RestoreTool();

    wxImage separatorImage(5, 1);
    columnSeparator_ = new Separator(this, wxID_ANY, wxVERTICAL, wxDefaultPosition, wxDefaultSize,
                                     wxNullColour, separatorImage, "separator");
    auto* line = new Separator(this, wxID_ANY, wxHORIZONTAL, wxDefaultPosition, wxSize(-1, 1),
                               palette::BlackLine, wxNullImage, "separator");

    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    previewRow->Add(preview_, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(controlPanel_, 0, wxEXPAND);
    left->Add(line, 0, wxEXPAND);
    left->Add(previewRow, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(filterNamePanel_, 0, wxEXPAND);
    right->Add(controlPointColumn_, 1, wxEXPAND);
    right->Add(navigatorPanel_, 0, wxEXPAND);
    auto* area = new wxBoxSizer(wxHORIZONTAL);
    area->Add(left, 1, wxEXPAND);
    area->Add(columnSeparator_, 0, wxEXPAND);
    area->Add(right, 0, wxEXPAND);
    return area;
}

FoldPanel* RIRHostDialog::BuildControlPointColumn(const wxString& name, const FirstImage& first)
{
    controlPointColumn_ = new FoldPanel(this, 0, false);
    controlPointArea_ = new RIRHostFilterControlPointArea(
        this, wxID_ANY, filterEntry_, store_, objectListPointers_[0], GetEventHandler(),
        wxCommandEventHandler(RIRHostDialog::OnControlEvent), &controlIdNames_, "ControlPointArea");
    controlPointArea_->SetMinSize(wxSize(240, -1));
    static const wxImage areaImage(1, 8);
    controlPointColumn_->AddArea(wxString(), controlPointArea_, false, 0, nullptr, &areaImage, true);
    BuildNavigator(this, 100, name + ".View", first);
    return controlPointColumn_;
}

// The loupe compares the original with the edited image; the navigator's thumbnail is the original.
void RIRHostDialog::BuildNavigator(wxWindow* parent, int width, const wxString& name, const FirstImage& first)
{
    navigator_ = new Navigator(parent, wxID_ANY, RIRHostDialogId::NavigatorNotify, wxDefaultPosition,
                               wxSize(width, 186), record_, colourConverter_.get(), filterObject_,
                               first.imageSet.get(), first.worker.get(), name, GetEventHandler(),
                               wxCommandEventHandler(RIRHostDialog::OnControlEvent), &controlIdNames_, false);
}

wxString RIRHostDialog::ImageInfoText(bool shown, wxString* fileName) const
{
    if (record_ == nullptr || !shown)
        return wxString();
    return QueryImageInfo(callbacks_, fileName);
}

void RIRHostDialog::RestoreWindowGeometry()
{
    int x = 0, y = 0, width = 0, height = 0;
    RestoreGeometry(*wxConfigBase::Get(), wxString(),
                    GetSizer() != nullptr ? GetSizer()->GetMinSize() : GetMinSize(), 0.8, 0.8, &x, &y, &width,
                    &height);
    SetSize(x, y, width, height, wxSIZE_AUTO);
}

PreviewChildObjectList* RIRHostDialog::GetObjectList(int filterIndex) const
{
    if (filterIndex < 0 || static_cast<std::size_t>(filterIndex) >= objectLists_.size())
        return nullptr;
    return objectLists_[static_cast<std::size_t>(filterIndex)].get();
}

void RIRHostDialog::DoSetSize(int x, int y, int width, int height, int sizeFlags)
{
    if (width != -1 || height != -1)
    {
        const wxSize decoration = GetSize() - GetClientSize();
        const wxSize minimum = GetSizer() != nullptr ? GetSizer()->GetMinSize() + decoration : GetMinSize();
        const wxSize size = ClampToWindowMinimum(wxSize(width, height), minimum);
        width = size.x;
        height = size.y;
    }
    else if ((sizeFlags & wxSIZE_ALLOW_MINUS_ONE) != 0)
        return;
    FrameBase::DoSetSize(x, y, width, height, sizeFlags);
    if (preview_ != nullptr)
        preview_->BuildZoomSteps();
}

// The window's own sizes are never below its minimum, but the X server takes any size it is given
// when no window manager holds the window to its hints. The content keeps its minimum layout then,
// cut off at the window's edge: a control squeezed to nothing draws through a singular scale and
// breaks the drawing of the whole window.
bool RIRHostDialog::Layout()
{
    wxSizer* sizer = GetSizer();
    if (sizer == nullptr)
        return FrameBase::Layout();
    // A window manager holds the window to its hints: none then shrinks it until controls are cut off.
    const wxSize decoration = GetSize() - GetClientSize();
    const wxSize minimum = WindowMinimumSize(sizer->GetMinSize() + decoration);
    if (GetMinSize() != minimum)
        SetSizeHints(minimum);
    sizer->SetDimension(wxPoint(0, 0), ClampToWindowMinimum(GetClientSize(), sizer->GetMinSize()));
    return true;
}

void RIRHostDialog::SaveWindowState()
{
    wxConfigBase* config = wxConfigBase::Get();
    // The rectangle from before full screen, also while the window is full screen.
    SaveGeometry(*config, wxString());
    if (controlPanel_ != nullptr)
        controlPanel_->SaveSettings();
    if (navigatorPanel_ != nullptr)
        config->Write("ShowLoupe", navigatorPanel_->IsExpanded(navigator_));
    if (controlPointArea_ != nullptr)
        controlPointArea_->SavePanelState();
    config->Flush();
}
