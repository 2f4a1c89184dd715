#pragma once

#include <functional>

class wxAppConsole;

// SIGTERM, SIGINT and SIGHUP (kill, Ctrl+C in a terminal, a closed terminal or session) ask the
// program to stop: each calls `stop` from the application's event loop, never from the signal.
void HandleStopSignals(wxAppConsole& app, std::function<void()> stop);
