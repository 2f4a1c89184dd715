#pragma once

// An X server of the test's own, so that synthesised pointer and key input reaches only the
// program under test: the display the tests run under is shared by every window test.
#include "qor/tests/support/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>

// Each look at the display runs xdotool or grabs the screen: the waits of the tests that drive the
// program there look every 50 ms, not as often as they could.
inline void BetweenLooks()
{
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

class PrivateDisplay
{
public:
    // With a window manager, as most users run the program: it maps, focuses and sizes the windows
    // in its own time, and honours their size hints.
    enum class Manager
    {
        None,
        Openbox,
    };

    explicit PrivateDisplay(const std::filesystem::path& folder, Manager manager = Manager::None)
    {
        // Servers started at the same moment may pick the same free display; the loser ends.
        for (int attempt = 0; attempt < 5 && !ok_; ++attempt)
            ok_ = Start(folder / "display");
        if (!ok_)
            return;
        const char* previous = std::getenv("DISPLAY");
        previous_ = previous != nullptr ? previous : "";
        setenv("DISPLAY", (":" + number_).c_str(), 1);
        if (manager == Manager::Openbox)
            ok_ = StartOpenbox(folder);
    }
    ~PrivateDisplay()
    {
        if (ok_)
            setenv("DISPLAY", previous_.c_str(), 1);
    }
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool Ok() const { return ok_; }

private:
    // Xvfb picks a free display and writes its number to descriptor 1, the file, once it serves. It
    // must not reset when its last client leaves: a program started meanwhile would find no display.
    bool Start(const std::filesystem::path& numberFile)
    {
        server_ = std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1",
                                                                          "-screen", "0", "1600x1200x24",
                                                                          "-nolisten", "tcp", "-noreset"},
                                                 numberFile);
        // A server that ended serves no display.
        WaitUntil(
            [&]
            {
                if (server_->ExitCode())
                    return true;
                // Its warnings share the file: the number is a line of its own.
                std::ifstream output(numberFile);
                for (std::string line; std::getline(output, line);)
                    if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos)
                        number_ = line;
                return !number_.empty();
            },
            kPatience, BetweenLooks);
        return !number_.empty();
    }

    // Openbox marks the root window once it manages the screen.
    bool StartOpenbox(const std::filesystem::path& folder)
    {
        manager_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, folder / "openbox.out");
        const std::filesystem::path check = folder / "xprop.out";
        return WaitUntil(
                   [&]
                   {
                       if (manager_->ExitCode())
                           return true;
                       ChildProcess({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, check).Wait(kPatience);
                       std::ifstream output(check);
                       std::string said((std::istreambuf_iterator<char>(output)),
                                        std::istreambuf_iterator<char>());
                       return said.find("window id") != std::string::npos;
                   },
                   kPatience, BetweenLooks) &&
               !manager_->ExitCode();
    }

    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> manager_; // goes before the server
    std::string number_;
    std::string previous_;
    bool ok_ = false;
};
