#pragma once

#include "app/CommandLine.h"
#include "app/HandOverAdmission.h"
#include "app/qorAppPreview.h"
#include "host/HostCallbacks.h"
#include "host/ImageHost.h"
#include "mainwindow/ImageListLink.h"
#include "platform/instance/HandOverMessage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <wx/string.h>

class DynamicParametersHostRIR;
class FilterRegistry;
class RIRHostDialog;
class StopSignalWatch;
namespace imaging
{
class ImagingFactory;
}
namespace instance
{
class SingleInstance;
} // namespace instance
namespace platform::config
{
struct SaveFailure;
}

// The program: one running instance per user takes the image paths of its command line, and
// those a later start hands over, into one editing window. Everything longer-lived than the
// window belongs to it and is released at shut-down in the reverse order of making.
class LumoraApp : public qorAppPreview
{
public:
    explicit LumoraApp(CommandLine commandLine);
    ~LumoraApp() override;

    // The toolkit's start, without the GL driver the program never uses.
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnExit() override;

    // The hand-over server's execute handler: taken (admitted, or waiting for a modal dialog
    // to close), refused for a file that cannot be read (the window reports it), and once the
    // finish has begun left to the sender to open after this instance has closed.
    instance::HandOverAnswer OnDdeTransaction(const std::string& path);

    ImageHost* Host() const { return host_.get(); }
    RIRHostDialog* MainWindow() const { return mainWindow_; }

private:
    // Shuts down what start-up made and gives the process its exit code; wx skips OnExit
    // after a failed OnInit.
    bool EndStartUp(int exitCode);
    void ShutDown();
    WindowActivity Activity() const;
    void AdmitHandedOver(const std::string& path);
    // Tells what could not be read of the settings, once the events run.
    void ReportSettingsFaults(const std::string& message);
    void ReportSettingsSaveFailure(const platform::config::SaveFailure& failure);
    // Shows the save failures held back while the window was finishing, in one box.
    void TellSettingsSaveFailuresHeldBack();
    void OnIdle(wxIdleEvent& event);
    // SIGTERM, SIGINT and SIGHUP are a Cancel: nothing written, working copies, lock and socket gone.
    void CancelWhenAsked();
    void OnMainWindowClose(wxCloseEvent& event);
    void OnMainWindowDestroyed(wxWindowDestroyEvent& event);

    CommandLine commandLine_;
    RIRHostDialog* mainWindow_ = nullptr; // owned by the window tree
    std::unique_ptr<ImageListLink> imageListLink_;
    std::unique_ptr<imaging::ImagingFactory> factory_;
    std::unique_ptr<instance::SingleInstance> instance_;
    std::unique_ptr<HandOverAdmission> admission_;
    std::unique_ptr<StopSignalWatch> stopWatch_;
    std::unique_ptr<ImageHost> host_;
    std::unique_ptr<DynamicParametersHostRIR> store_;
    std::unique_ptr<FilterRegistry> registry_;
    HostCallbacks callbacks_{};
    bool windowClosed_ = false;
    bool cancelAsked_ = false;
    bool stopAsked_ = false; // from the first stop signal on
    bool reportingSettings_ = false;
    wxString settingsSaveFailuresHeldBack_; // from saves while the window was finishing
    bool configInstalled_ = false;
    bool localisationLoaded_ = false;
};

// The exit code of a start that ended without a window: 0 when a second start handed every
// path over, 1 when anything was lost or start-up failed.
int ExitCodeWithoutWindow();
