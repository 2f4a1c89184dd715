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
    : callbacks(callbacks), images(images), stepping_(imageCount)
{
    BuildWindow(store, record, registry);
    if (images != nullptr && store != nullptr)
        for (const auto& image : *images)
            ::StoreImageSettings(*store, *image);
    // Every image starts from the store's values, the first image's among them.
    if (images != nullptr && store != nullptr && !images->empty())
        settingsHeldFor = 0;
}

RIRHostDialog::~RIRHostDialog()
{
    // A load still running fills the image buffer and posts here: it ends first. So does a write,
    // after its running step; the buffer it held is given back.
    stepping_.Shutdown();
    finish_.DropWriter();
    // Marks the window as going, so the previews drop their blocks at once instead of handing
    // them to the worker.
    SendDestroyEvent();
    // The worker renders into the previews' blocks and posts to this window: it stops first.
    if (fullImageSet)
        fullImageSet->SetThreadManager(nullptr);
    threadManager.reset();
    if (preview != nullptr)
        preview->Tools().ClearLoupe();
    // The child windows listen to the object lists: they go while the lists still exist.
    DestroyChildren();
    preview = nullptr;
    navigator = nullptr;
    valueListener.reset();
    selectListener.reset();
    for (auto& list : objectLists)
        if (list)
            list->RemoveListener(this);
    objectListPointers.clear();
    objectLists.clear();
    notifications_.reset();
    keys_.reset();
    routing_.reset();
    settings_.reset();
    undo_.reset();
    view_.reset();
    worker_.reset();
    display_.reset();
    edits_.reset();
    points_.reset();
    tools_.reset();
    fullImageSet.reset();
    colourConverter.reset();
}

void RIRHostDialog::BuildWindow(DynamicParametersHostRIR* store, FilterRecord* record,
                                FilterRegistry* registry)
{
    this->store = store;
    this->record = record;
    this->registry = registry;
    if (record != nullptr)
    {
        const qorSize size = GetRecordImageSize(record);
        hasImage = size.width >= 1 && size.height >= 1;
        const qorRect rect = GetRecordFilterRect(record);
        SetSizeDefinitionMaximum(0.9 * std::max(rect.width, rect.height));
    }
    if (registry != nullptr)
        registry->GetFilterNames(&filterNames);
    if (registry == nullptr || filterNames.empty() || store == nullptr)
    {
        BuildWithoutFilter();
        return;
    }
    SelectFilterEntry();
    filterObject = registry->GetFilterObject(filterEntry);

    colourConverter = std::make_unique<ColourConverterSimple>();
    // A window built over an image already in: its whole-image blocks below work on that image.
    if (hasImage)
        TellFilterOfImage(*filterObject, *record);
    fullImageSet =
        std::make_unique<FullImageBufferSet>(record, colourConverter.get(), filterObject, 8, nullptr, true);
    FrameBase::Create(MainWindowTitleMark(), "Lumora 2", wxPoint(0, 0), wxSize(300, 200));

    objectLists.resize(filterNames.size());
    objectListPointers.assign(filterNames.size(), nullptr);
    for (const wxString& name : filterNames)
    {
        const auto index = static_cast<std::size_t>(registry->GetFilterIndex(name));
        if (index >= objectLists.size() || objectLists[index])
            continue;
        objectLists[index] = std::make_unique<PreviewChildObjectList>(static_cast<int>(index), name);
        objectLists[index]->AddListener(this);
        objectListPointers[index] = objectLists[index].get();
    }

    imageColourModel = ImageColourModel(record != nullptr ? record->imageMode : 0);
    threadManager = std::make_unique<FilterThreadManager>(RIRHostDialogId::FilterThread, GetEventHandler(),
                                                          fullImageSet.get());
    fullImageSet->SetThreadManager(threadManager.get());

    BuildButtonRow();
    wxSizer* previewArea = BuildPreviewArea("WUX_3_0");
    if (preview != nullptr && navigator != nullptr)
    {
        preview->Tools().SetLoupe(navigator);
        navigator->SetTrackedPreview(preview);
    }
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->Add(previewArea, 1, wxEXPAND);
    content->Add(buttonPanel, 0, wxEXPAND);
    SetContentSizer(content);
    Layout();

    wxToolTip::Enable(true);
    wxToolTip::SetDelay(500);
    RestoreWindowGeometry();

    filterNamePanel->SelectFilter(filterEntry);
    controlPointColumn->Refit();
    BuildCollaborators();
    PreviewBufferFiltered* second = fullImageSet->GetSecondFilteredBuffer();
    edits_->UpdateUserColours(second != nullptr ? second : fullImageSet->GetFilteredBuffer());
    (*registry->GetAttachedObjects(filterEntry))[ControlPointSliderSet] = GetSliderDefinitions();
    points_->RecreateControlPoints();

    const std::vector<wxAcceleratorEntry> entries = MainWindowAccelerators();
    SetAcceleratorTable(wxAcceleratorTable(static_cast<int>(entries.size()), entries.data()));
    SetIcon(MainWindowIcon());
    BindCommandEvents();
    points_->UpdateControlPointControls();
    BuildImageCollaborators();
}

// Start-up passes no registry only when the built-in filters failed to load: there is nothing to
// edit, so the window says so and can only be cancelled.
void RIRHostDialog::BuildWithoutFilter()
{
    FrameBase::Create(MainWindowTitleMark(), "Lumora 2", wxPoint(0, 0), wxSize(300, 200));
    DialogButtonSpecMap specs;
    specs[DialogButtonKind::Cancel] = {DialogButtonKind::Cancel, RIRHostDialogId::Cancel,
                                       Localize("@RIRHost.DialogButtons.Cancel.Label"),
                                       Localize("@RIRHost.DialogButtons.Cancel.Tooltip"), true};
    buttonPanel = new DialogButtonPanel(this, specs, 0);
    BuildImageCollaborators();
    auto* content = new wxBoxSizer(wxVERTICAL);
    content->AddStretchSpacer(1);
    content->Add(buttonPanel, 0, wxEXPAND);
    SetContentSizer(content);
    Layout();
    ShowError(this, Localize("@RIRHost.WarningsErrors.NoFilters"));
}

void RIRHostDialog::SelectFilterEntry()
{
    const bool stored = store->GetString("SelectedFilter", &filterEntry);
    if (stored && filterNames.Index(filterEntry, true) != wxNOT_FOUND)
        return;
    filterEntry = filterNames[0];
    store->SetString("SelectedFilter", filterEntry);
}

void RIRHostDialog::BuildButtonRow()
{
    bool brushDisabled = false;
    store->GetBool("disable_brush", &brushDisabled);
    buttonPanel =
        new DialogButtonPanel(this, MainWindowButtonSpecs(stepping_.Run().GetImageCount(), !brushDisabled), 0);
    if (!ShowsImageNavigation(stepping_.Run().GetImageCount()))
    {
        buttonPanel->ShowNavigation(false);
        return;
    }
    buttonPanel->ShowNavigation(true);
    const ImageNavigation navigation = NavigationFor(stepping_.Run().GetCurrentIndex(), stepping_.Run().GetImageCount());
    buttonPanel->SetNavigationState(navigation.previous, navigation.next, navigation.text);
}

wxSizer* RIRHostDialog::BuildPreviewArea(const wxString& prefix)
{
    // The view bar of the edited image, the separator view and the split view, and the Preview
    // check box; no filter browser, colour views or print impression.
    controlPanel =
        new PreviewControlPanel(this, RIRHostDialogId::ControlPanel, wxDefaultPosition, wxDefaultSize,
                                wxString(), imageColourModel, 1, false, 1, false, true, false, false);
    wxArrayString displayNames;
    for (const wxString& name : filterNames)
        displayNames.Add(registry->GetDisplayName(name));
    const PreviewZoomMode zoomMode = controlPanel->GetZoomMode();

    BuildControlPointColumn(prefix + ".Ctrl");

    navigatorPanel = new FoldPanel(this, 0, true);
    const wxString title =
        Localize(zoomMode == PreviewZoomMode::Fit ? "@RIRHost.CtrlPanel.View.Loupe.Title"
                                                  : "@RIRHost.CtrlPanel.View.Navigator.Title");
    navigatorPanel->AddArea(title, navigator, true, 7, nullptr, nullptr, false);
    navigator->SetLoupeMode(zoomMode == PreviewZoomMode::Fit, true);
    navigatorPanel->Expand(navigator, wxConfigBase::Get()->ReadBool("ShowLoupe", true));
    controlPanel->EnableSoftproofChoices(true);

    selectListener = std::make_unique<PreviewChildSelectListener>(
        objectListPointers.data(), static_cast<unsigned>(objectListPointers.size()));
    valueListener = std::make_unique<PreviewChildValueListener>(
        objectListPointers.data(), static_cast<unsigned>(objectListPointers.size()));
    int zoomNum = 0, zoomDen = 0;
    if (zoomMode != PreviewZoomMode::Fit)
        controlPanel->GetScale(&zoomNum, &zoomDen);

    filterNamePanel = new RIRHostFilterNamePanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0x80000,
                                                 "FilterNamePanel");
    filterNamePanel->SetFilterNames(filterNames, displayNames);

    wxString fileName;
    const wxString info = ImageInfoText(&fileName);
    preview = new Preview(this, {.id = RIRHostDialogId::MainPreview,
                                 .zoom = {zoomNum, zoomDen},
                                 .viewMode = controlPanel->GetViewMode(),
                                 .record = record,
                                 .converter = colourConverter.get(),
                                 .filter = filterObject,
                                 .fullImageSet = fullImageSet.get(),
                                 .threadManager = threadManager.get(),
                                 .lists = objectListPointers,
                                 .size = wxSize(400, 400),
                                 .framed = true,
                                 .zoomMode = zoomMode,
                                 .separatorHandle = true,
                                 .skin = controlPanel->GetAppearance(),
                                 .title = fileName,
                                 .secondTitle = info});
    preview->BuildZoomSteps();
    controlPanel->SetPreview(preview);
    controlPanel->RestoreTool();

    wxImage separatorImage(5, 1);
    columnSeparator = new Separator(this, wxID_ANY, wxVERTICAL, wxDefaultPosition, wxDefaultSize,
                                    wxNullColour, separatorImage, "separator");
    auto* line = new Separator(this, wxID_ANY, wxHORIZONTAL, wxDefaultPosition, wxSize(-1, 1),
                               palette::BlackLine, wxNullImage, "separator");

    auto* previewRow = new wxBoxSizer(wxHORIZONTAL);
    previewRow->Add(preview, 1, wxEXPAND);
    auto* left = new wxBoxSizer(wxVERTICAL);
    left->Add(controlPanel, 0, wxEXPAND);
    left->Add(line, 0, wxEXPAND);
    left->Add(previewRow, 1, wxEXPAND);
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(filterNamePanel, 0, wxEXPAND);
    right->Add(controlPointColumn, 1, wxEXPAND);
    right->Add(navigatorPanel, 0, wxEXPAND);
    auto* area = new wxBoxSizer(wxHORIZONTAL);
    area->Add(left, 1, wxEXPAND);
    area->Add(columnSeparator, 0, wxEXPAND);
    area->Add(right, 0, wxEXPAND);
    return area;
}

FoldPanel* RIRHostDialog::BuildControlPointColumn(const wxString& name)
{
    controlPointColumn = new FoldPanel(this, 0, false);
    controlPointArea = new RIRHostFilterControlPointArea(
        this, wxID_ANY, filterEntry, store, objectListPointers[0], GetEventHandler(),
        wxCommandEventHandler(RIRHostDialog::OnControlEvent), &controlIdNames, "ControlPointArea");
    controlPointArea->SetMinSize(wxSize(240, -1));
    static const wxImage areaImage(1, 8);
    controlPointColumn->AddArea(wxString(), controlPointArea, false, 0, nullptr, &areaImage, true);
    BuildNavigator(this, 100, record, filterObject, name + ".View");
    return controlPointColumn;
}

// The loupe compares the original with the edited image; the navigator's thumbnail is the original.
void RIRHostDialog::BuildNavigator(wxWindow* parent, int width, FilterRecord* record, RIRFilterObject* filter,
                                   const wxString& name)
{
    navigator = new Navigator(parent, wxID_ANY, RIRHostDialogId::NavigatorNotify, wxDefaultPosition,
                              wxSize(width, 186), record, colourConverter.get(), filter, fullImageSet.get(),
                              threadManager.get(), name, GetEventHandler(),
                              wxCommandEventHandler(RIRHostDialog::OnControlEvent), &controlIdNames, false);
}

wxString RIRHostDialog::ImageInfoText(wxString* fileName) const
{
    if (record == nullptr || !hasImage)
        return wxString();
    return QueryImageInfo(callbacks, fileName);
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
    if (filterIndex < 0 || static_cast<std::size_t>(filterIndex) >= objectLists.size())
        return nullptr;
    return objectLists[static_cast<std::size_t>(filterIndex)].get();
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
    if (preview != nullptr)
        preview->BuildZoomSteps();
}

void RIRHostDialog::SaveWindowState()
{
    wxConfigBase* config = wxConfigBase::Get();
    if (!IsFullScreen())
        SaveGeometry(*config, wxString());
    if (controlPanel != nullptr)
        controlPanel->SaveSettings();
    if (navigatorPanel != nullptr)
        config->Write("ShowLoupe", navigatorPanel->IsExpanded(navigator));
    if (controlPointArea != nullptr)
        controlPointArea->SavePanelState();
    config->Flush();
}

void RIRHostDialog::InvalidatePreviews(bool refresh)
{
    if (fullImageSet)
        fullImageSet->Invalidate();
    // The preview's blocks queue ahead of the loupe's: they are what the user watches.
    if (preview != nullptr)
        preview->InvalidateBuffers(refresh);
    if (navigator != nullptr)
        navigator->InvalidateBuffers();
}
