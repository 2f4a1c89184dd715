#pragma once

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace instance
{
class SingleInstance;
} // namespace instance

// How a start that met a running instance goes on.
struct SecondStart
{
    bool opensWindow = false;       // the running instance has closed: this start is the first now
    int exitCode = 0;               // without a window: 0 when every path was taken, else 1
    std::vector<std::string> paths; // with a window: the paths it opens
};

// Hands the paths over to the running instance and names on err the ones it did not take, and why
// when it had no room for this start. Paths it leaves for later (it is closing, writing its images
// first if asked to) are opened by this start: it waits, looking again every `pause`, until the
// running instance has gone and this start holds the lock, then opens a window of its own on them.
// Meanwhile `instance` is renewed each time. A stop signal ends the start at once, whatever it
// waits for, without a window, without a word on err and with exit code 0; no path is sent after it.
SecondStart HandOverToRunningInstance(std::unique_ptr<instance::SingleInstance>& instance,
                                      std::vector<std::string> paths, std::ostream& err,
                                      std::chrono::milliseconds pause = std::chrono::milliseconds(200));
