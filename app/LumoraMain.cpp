#include "app/LumoraMain.h"

#include "app/LumoraApp.h"

#include <utility>
#include <wx/init.h>

namespace
{
std::function<void()> whenRunning;

wxAppConsole* CreateApplication()
{
    wxAppConsole::CheckBuildOptions(WX_BUILD_OPTIONS_SIGNATURE, "Lumora");
    auto* app = new LumoraApp;
    if (whenRunning)
        app->CallAfter(std::exchange(whenRunning, {}));
    return app;
}

const wxAppInitializer applicationFactory(CreateApplication);
} // namespace

int LumoraMain(int argc, char** argv, std::function<void()> running)
{
    whenRunning = std::move(running);
    const int result = wxEntry(argc, argv);
    // wx answers -1 when start-up ended without a window.
    return result == -1 ? ExitCodeWithoutWindow() : result;
}
