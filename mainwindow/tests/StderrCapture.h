#pragma once

// What the process writes to its standard error while the capture lives: the toolkit's debug
// messages and GTK's warnings both end up there.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

class StderrCapture
{
public:
    StderrCapture()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "stderr-XXXXXX").string();
        const int file = mkstemp(pattern.data());
        if (file < 0)
            return;
        path_ = pattern;
        std::fflush(stderr);
        saved_ = dup(STDERR_FILENO);
        dup2(file, STDERR_FILENO);
        close(file);
    }
    ~StderrCapture()
    {
        Restore();
        if (!path_.empty())
            unlink(path_.c_str());
    }
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    bool Ok() const { return saved_ >= 0; }
    // Ends the capture and gives what was written, which then also goes to the real stderr.
    std::string Text()
    {
        Restore();
        std::ostringstream text;
        text << std::ifstream(path_).rdbuf();
        const std::string written = text.str();
        std::fputs(written.c_str(), stderr);
        return written;
    }

private:
    void Restore()
    {
        if (saved_ < 0)
            return;
        std::fflush(stderr);
        dup2(saved_, STDERR_FILENO);
        close(saved_);
        saved_ = -1;
    }

    std::string path_;
    int saved_ = -1;
};
