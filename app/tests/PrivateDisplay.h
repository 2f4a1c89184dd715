#pragma once

// An X server of the test's own, so that synthesised pointer and key input reaches only the
// program under test: the display the tests run under is shared by every window test.
#include "app/tests/ChildProcess.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

class PrivateDisplay
{
public:
    explicit PrivateDisplay(const std::filesystem::path& folder)
    {
        const std::filesystem::path number = folder / "display";
        // Xvfb picks a free display and writes its number to descriptor 1, the file.
        server_ =
            std::make_unique<ChildProcess>(std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0",
                                                                    "1600x1200x24", "-nolisten", "tcp"},
                                           number);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < until && !server_->Wait(std::chrono::milliseconds(0)))
        {
            std::string digits;
            std::ifstream(number) >> digits;
            if (!digits.empty() && digits.back() >= '0' && digits.back() <= '9')
            {
                const char* previous = std::getenv("DISPLAY");
                previous_ = previous != nullptr ? previous : "";
                setenv("DISPLAY", (":" + digits).c_str(), 1);
                ok_ = true;
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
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
    std::unique_ptr<ChildProcess> server_;
    std::string previous_;
    bool ok_ = false;
};
