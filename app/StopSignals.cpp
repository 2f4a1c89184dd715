#include "app/StopSignals.h"

#include <wx/app.h>

#include <csignal>
#include <utility>

namespace
{
std::function<void()> stopAsked;

void OnStopSignal(int)
{
    if (stopAsked)
        stopAsked();
}
} // namespace

void HandleStopSignals(wxAppConsole& app, std::function<void()> stop)
{
    stopAsked = std::move(stop);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        app.SetSignalHandler(signal, OnStopSignal);
}
