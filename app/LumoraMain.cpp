#include "app/LumoraMain.h"

#include "app/CommandLine.h"
#include "app/LumoraApp.h"
#include "app/StopSignals.h"
#include "app/ToolkitComplaints.h"

#include <memory>
#include <utility>
#include <wx/evtloop.h>
#include <wx/init.h>
#include <wx/timer.h>

namespace
{
std::function<void()> whenRunning;
std::unique_ptr<wxTimer> retryOutsideYield;

bool InsideYield()
{
    const wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    return loop == nullptr || loop->IsYielding();
}

// Runs whenRunning once, first among the posted events but never inside a yield: a handler that
// yields (a load pumping events, the writer's dialog) would find its window gone when the tests
// close it.
void RunWhenRunning()
{
    if (!InsideYield())
    {
        std::exchange(whenRunning, {})();
        return;
    }
    if (!retryOutsideYield)
    {
        retryOutsideYield = std::make_unique<wxTimer>();
        retryOutsideYield->Bind(wxEVT_TIMER, [](wxTimerEvent&) { RunWhenRunning(); });
    }
    retryOutsideYield->StartOnce(10);
}

CommandLine commandLine;

wxAppConsole* CreateApplication()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Lumora");
    auto* app = new LumoraApp(commandLine);
    if (whenRunning)
        app->CallAfter(&RunWhenRunning);
    return app;
}

const wxAppInitializer applicationFactory(CreateApplication);
} // namespace

int LumoraMain(int argc, char** argv, std::function<void()> running)
{
    ListenForStopSignals();
    KeepToolkitComplaintsOutOfBoxes();
    whenRunning = std::move(running);
    commandLine = CommandLine(argc, argv);
    const int result = wxEntry(commandLine.ToolkitArgc(), commandLine.ToolkitArgv());
    retryOutsideYield.reset();
    // wx answers -1 when start-up ended without a window.
    return result == -1 ? ExitCodeWithoutWindow() : result;
}
