#pragma once

// Browser launchers on the path that only record what they are asked to open; without launchers,
// a path on which no browser can be found.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <stdlib.h>

#include "widgets/tests/support/GuiTest.h"

class FakeBrowser
{
public:
    explicit FakeBrowser(bool withLaunchers = true)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "browser-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        root_ = pattern;
        for (const char* name : {"xdg-open", "x-www-browser", "sensible-browser", "firefox"})
        {
            if (!withLaunchers)
                break;
            std::ofstream(root_ / name)
                << "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" << (root_ / "opened").string() << "'\n";
            std::filesystem::permissions(root_ / name, std::filesystem::perms::owner_all);
        }
        oldPath_ = std::getenv("PATH");
        setenv("PATH", root_.c_str(), 1);
        unsetenv("BROWSER");
    }
    ~FakeBrowser()
    {
        if (root_.empty())
            return;
        setenv("PATH", oldPath_.c_str(), 1);
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    FakeBrowser(const FakeBrowser&) = delete;
    FakeBrowser& operator=(const FakeBrowser&) = delete;

    bool Ok() const { return !root_.empty(); }

    // One address a line, in the order asked for.
    std::string Opened() const
    {
        std::ostringstream text;
        text << std::ifstream(root_ / "opened").rdbuf();
        return text.str();
    }
    // What was opened once something was; the launch runs apart.
    std::string OpenedSoon() const
    {
        RunPendingEventsUntil([this] { return !Opened().empty(); });
        return Opened();
    }

private:
    std::filesystem::path root_;
    std::string oldPath_;
};
