#include "app/LumoraApp.h"

#include "app/AppConfig.h"
#include "app/AppLocalisation.h"
#include "app/SecondStart.h"
#include "app/SettingsSaveFailure.h"
#include "app/StopSignals.h"
#include "app/ToolkitComplaints.h"
#include "app/ToolkitStartWithoutGl.h"
#include "host/FilterRegistry.h"
#include "host/WorkingCopyFolder.h"
#include "mainwindow/MessageBoxes.h"
#include "mainwindow/RIRHostDialog.h"
#include "params/DynamicParametersHostRIR.h"
#include "params/RegisterHostParameters.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/MonitorProfile.h"
#include "platform/instance/HandOverMessage.h"
#include "platform/instance/SingleInstance.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/windows/StopAnswer.h"

#include <filesystem>
#include <iostream>
#include <utility>
#include <vector>
#include <wx/config.h>
#include <wx/dialog.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

namespace
{
int exitCodeWithoutWindow = 1;

wxString DataDirectory()
{
    return wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath();
}
} // namespace

int ExitCodeWithoutWindow()
{
    return exitCodeWithoutWindow;
}

LumoraApp::LumoraApp(CommandLine commandLine) : commandLine_(std::move(commandLine)) {}
LumoraApp::~LumoraApp() = default;

bool LumoraApp::Initialize(int& argc, wxChar** argv)
{
    // The toolkit's debug and trace lines are for its own developers: a user's terminal gets none,
    // whatever WXTRACE says.
    wxLog::SetLogLevel(wxLOG_Info);
    const ToolkitStartWithoutGl withoutGl;
    return qorAppPreview::Initialize(argc, argv);
}

bool LumoraApp::OnInit()
{
    // The toolkit's start has just deleted the log target it was given: its errors and warnings go
    // to the terminal again.
    KeepToolkitComplaintsOutOfBoxes();
    if (!qorAppPreview::OnInit())
        return false;
    SetAppName("Lumora");
    SetVendorName("Qor Software");
    factory_ = std::make_unique<imaging::ImagingFactory>();

    // A stop that came before the application existed ends the start before it makes anything.
    if (StopSignalHeard())
        return EndStartUp(0);
    std::vector<std::string> paths = commandLine_.Paths(argv.GetArguments());

    instance_ = std::make_unique<instance::SingleInstance>(StopSignalHeardDescriptor());
    // A stop heard while another start decided leaves this one undecided.
    if (StopSignalHeard())
        return EndStartUp(0);
    if (instance_->IsUsable() && !instance_->IsFirst())
    {
        const SecondStart start = HandOverToRunningInstance(instance_, paths, std::cerr);
        if (!start.opensWindow)
            return EndStartUp(start.exitCode);
        paths = start.paths;
    }
    // Heard from the process's start on; once the events run, a stop is a Cancel. Until the window
    // exists the start looks at it itself, before anything slow.
    stopWatch_ = std::make_unique<StopSignalWatch>(
        [this]
        {
            stopAsked_ = true;
            cancelAsked_ = true;
            CancelWhenAsked();
        });
    if (!instance_->IsUsable())
        std::cerr << "lumora: " << instance_->Trouble()
                  << "; this window runs on its own, and every other start opens one of its own too\n";
    else
    {
        admission_ = std::make_unique<HandOverAdmission>(
            [this] { return Activity(); }, [this](const std::string& path) { AdmitHandedOver(path); });
        if (!instance_->Serve([this](const std::string& path) { return OnDdeTransaction(path); }))
        {
            std::cerr << "lumora: cannot take hand-overs at " << instance_->SocketPath() << "\n";
            return EndStartUp(1);
        }
    }

    RemoveAbandonedWorkingCopyFolders();
    host_ = std::make_unique<ImageHost>(factory_.get());
    // However many photos, and however large their heads, a stop ends the admission within a read.
    host_->SetAdmissionStop(StopSignalHeard);
    std::vector<std::string> absolute;
    for (const std::string& path : paths)
    {
        std::error_code error; // an empty argument has no absolute form; it is refused as it stands
        const std::filesystem::path full = std::filesystem::absolute(path, error);
        absolute.push_back(error ? path : full.string());
    }
    host_->AddImages(absolute); // failures wait for the window's report
    if (StopSignalHeard())
        return EndStartUp(0);
    if (host_->ImageCount() > 0)
        host_->SelectImage(0);
    if (!host_->Buffer().Allocate())
    {
        std::cerr << "lumora: not enough memory for an image buffer of " << host_->Buffer().Capacity()
                  << " bytes\n";
        return EndStartUp(1);
    }
    host_->InitFilterRecord({0, 0});
    host_->LoadAhead();

    store_ = std::make_unique<DynamicParametersHostRIR>();
    RegisterHostParameters(store_.get());
    const wxString dataDirectory = DataDirectory();
    const std::string settingsFaults = InstallRegistryConfig(
        [this](const platform::config::SaveFailure& failure) { ReportSettingsSaveFailure(failure); });
    configInstalled_ = true;
    LoadLocalisation(dataDirectory);
    localisationLoaded_ = true;

    if (StopSignalHeard())
        return EndStartUp(0);
    FilterRecord* record = host_->Record();
    registry_ = std::make_unique<FilterRegistry>(record, store_.get(), GetRecordImageSize(record),
                                                 GetRecordFilterRect(record), record->imageMode);
    registry_->ReadFilterList(dataDirectory + "/Lumora.config");
    const bool filtersLoaded = registry_->LoadFilters(wxString(), true) == 0;

    callbacks_ = MakeHostCallbacks();
    mainWindow_ = new RIRHostDialog(nullptr, store_.get(), record, filtersLoaded ? registry_.get() : nullptr,
                                    &callbacks_, host_->ImageCount(), &host_->Images());
    mainWindow_->Bind(wxEVT_CLOSE_WINDOW, &LumoraApp::OnMainWindowClose, this);
    mainWindow_->Bind(wxEVT_DESTROY, &LumoraApp::OnMainWindowDestroyed, this);
    SetPreview(mainWindow_->GetPreview());
    SetTopWindow(mainWindow_);
    // A stop that came while the window was made closes it from the loop unseen. One that comes
    // once it is shown, until the loop first runs (its first layout and paint take a few tenths of a
    // second), closes it as a Cancel does: it is seen until then.
    if (!StopSignalHeard())
        mainWindow_->Show();
    imageListLink_ = std::make_unique<ImageListLink>(*mainWindow_);
    host_->SetObserver(imageListLink_.get());
    host_->ReportPendingFailures();

    SetMonitorColourContext(imaging::ReadMonitorProfile());
    Bind(wxEVT_IDLE, &LumoraApp::OnIdle, this);
    if (!settingsFaults.empty())
    {
        std::cerr << "lumora: " << settingsFaults << "\n";
        CallAfter([this, settingsFaults] { ReportSettingsFaults(settingsFaults); });
    }
    return true;
}

int LumoraApp::OnExit()
{
    ShutDown();
    return qorAppPreview::OnExit();
}

bool LumoraApp::EndStartUp(int exitCode)
{
    exitCodeWithoutWindow = exitCode;
    ShutDown();
    return false;
}

void LumoraApp::ShutDown()
{
    stopWatch_.reset();
    SetPreview(nullptr);
    // Nothing may join the images while they go.
    instance_.reset();
    admission_.reset();
    SetMonitorColourContext(std::nullopt);
    // Its save tries once more what failed as the window closed, or writes what changed since; a
    // failure is told in the user's language.
    if (configInstalled_)
        DeleteRegistryConfig();
    configInstalled_ = false;
    if (localisationLoaded_)
        ReleaseLocalisation();
    localisationLoaded_ = false;
    registry_.reset(); // its filter objects read the record and the store
    store_.reset();
    host_.reset(); // each entry removes its working copy; the image colour context goes too
    factory_.reset();
}

WindowActivity LumoraApp::Activity() const
{
    if (mainWindow_ != nullptr && mainWindow_->IsFinishing())
        return WindowActivity::Finishing;
    if (windowClosed_)
        return WindowActivity::Finishing;
    // Before the window exists only a modal dialog of start-up can run the events.
    if (mainWindow_ == nullptr || ModalDialogIsOpen())
        return WindowActivity::ModalDialog;
    return WindowActivity::Editing;
}

instance::HandOverAnswer LumoraApp::OnDdeTransaction(const std::string& path)
{
    if (!admission_ || !host_)
        return instance::HandOverAnswer::Refused;
    // A file the window cannot open is reported there too, and the sender names it as not taken.
    const bool readable = instance::IsReadableRegularFile(path);
    const instance::HandOverAnswer answer = admission_->Offer(path);
    return readable ? answer : instance::HandOverAnswer::Refused;
}

void LumoraApp::AdmitHandedOver(const std::string& path)
{
    // The window moves to an admitted image, and reports a refused one at once.
    host_->AddImages({path});
}

void LumoraApp::ReportSettingsFaults(const std::string& message)
{
    if (mainWindow_ == nullptr || cancelAsked_ || Activity() == WindowActivity::Finishing)
        return;
    // The window may not close while its message is on the stack: a stop meanwhile waits for it.
    reportingSettings_ = true;
    ShowError(mainWindow_, wxString::FromUTF8(message));
    reportingSettings_ = false;
    CancelWhenAsked();
}

void LumoraApp::ReportSettingsSaveFailure(const platform::config::SaveFailure& failure)
{
    const wxString text = SettingsSaveFailureText(failure);
    std::cerr << "lumora: " << text.utf8_string() << "\n";
    // A stop does not wait for a user who may be gone, and without the window nobody would see it.
    if (mainWindow_ == nullptr || windowClosed_ || stopAsked_)
        return;
    // A box in the middle of the finish would stand between the user and the writer's questions:
    // it waits for the window to edit again or to close.
    if (mainWindow_->IsFinishing())
    {
        if (!settingsSaveFailuresHeldBack_.empty())
            settingsSaveFailuresHeldBack_ += "\n\n";
        settingsSaveFailuresHeldBack_ += text;
        return;
    }
    // Over the dialog whose OK saved, if any: a stop answers it as any other.
    wxWindow* parent = InnermostModalDialog();
    ShowError(parent != nullptr ? parent : mainWindow_, text);
}

void LumoraApp::TellSettingsSaveFailuresHeldBack()
{
    const wxString text = std::exchange(settingsSaveFailuresHeldBack_, wxString());
    if (text.empty() || stopAsked_ || mainWindow_ == nullptr)
        return;
    ShowError(mainWindow_, text);
}

void LumoraApp::OnIdle(wxIdleEvent& event)
{
    // Paths handed over while a modal dialog ran go in once it has closed.
    if (admission_)
        admission_->AdmitWaiting();
    // A finish that gave up on some images edits again: what its save of the settings met is told.
    if (!settingsSaveFailuresHeldBack_.empty() && Activity() == WindowActivity::Editing)
        CallAfter(
            [this]
            {
                if (Activity() == WindowActivity::Editing)
                    TellSettingsSaveFailuresHeldBack();
            });
    CancelWhenAsked();
    event.Skip();
}

// A stop does not wait for a user who may be gone: every dialog is answered, those shown later
// too, at the next idle of their loop. A question on screen may hold pointers into the open images,
// and a running write ends first: the Cancel waits for both.
void LumoraApp::CancelWhenAsked()
{
    if (!cancelAsked_ || mainWindow_ == nullptr)
        return;
    AnswerDialogsForStop();
    if (ModalDialogIsOpen() || mainWindow_->IsFinishing() || reportingSettings_)
        return;
    cancelAsked_ = false;
    mainWindow_->Close(); // as a window manager asks: Cancel
    // Asked from the signal check, nothing else wakes the loop: without idle processing the
    // closed window is never deleted, and the program stays.
    wxWakeUpIdle();
}

// The finish's own close, which nothing vetoes: the last save of the settings is made now, while
// the events still run, so that a failure is told in a box that a stop answers. The save at the end
// then finds nothing new to write, or fails alike without a word.
void LumoraApp::OnMainWindowClose(wxCloseEvent& event)
{
    event.Skip();
    if (event.CanVeto() || event.GetEventObject() != mainWindow_)
        return;
    wxConfigBase::Get()->Flush();
    TellSettingsSaveFailuresHeldBack();
}

void LumoraApp::OnMainWindowDestroyed(wxWindowDestroyEvent& event)
{
    if (event.GetEventObject() == mainWindow_)
    {
        SetPreview(nullptr);
        host_->SetObserver(nullptr);
        mainWindow_ = nullptr;
        windowClosed_ = true;
    }
    event.Skip();
}
