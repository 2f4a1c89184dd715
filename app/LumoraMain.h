#pragma once

#include <functional>

// The program's entry: runs LumoraApp through the toolkit and returns the process's exit code.
// whenRunning, when given, runs once from the event loop after start-up, outside any yield; the
// in-process tests drive the window from there.
int LumoraMain(int argc, char** argv, std::function<void()> whenRunning = {});
