#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include <wx/string.h>

// The diagnostic timing log: time-stamped lines at moments that matter for timing, each but the
// first preceded by the time since the previous one. A line is written only when its level is
// not above the log's; level 0 is off. Texts are UTF-8, of any length.
class PerformanceLog
{
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Creates the missing folders (owner only) and appends to the file, made owner-only. A
    // symbolic link in place of the file or its folder, or any failure, leaves the log off.
    PerformanceLog(const std::string& path, int level, Clock clock = std::chrono::steady_clock::now);
    ~PerformanceLog();
    PerformanceLog(const PerformanceLog&) = delete;
    PerformanceLog& operator=(const PerformanceLog&) = delete;

    int GetLevel() const { return level_; }

    void LogTime(int lineLevel, std::string_view text);
    // The text followed by " : a, b".
    void LogTime(int lineLevel, std::string_view text, int a, int b);
    // A line without time stamp; the delta keeps counting from the last time-stamped line.
    void Log(int lineLevel, std::string_view text);

private:
    bool Writes(int lineLevel) const { return level_ > 0 && lineLevel <= level_; }
    void WriteLine(std::string line);

    int level_;
    int file_ = -1;
    Clock clock_;
    std::chrono::steady_clock::time_point start_;
    bool entryWritten_ = false;
    std::int64_t lastEntryMs_ = 0;
};

struct HostCallbacks;

// The current image's name as a plain line, when an image is shown.
void LogImageFileName(PerformanceLog& log, const HostCallbacks* callbacks, bool imageShown);

// The configured value as a level: 0 or below off, 3 for anything above 3.
int PerformanceLogLevel(long configured);
// The log file in the product's state folder.
std::string PerformanceLogPath();
// The process's log, made on first use from the product key's "PerformanceLog".
PerformanceLog& GetPerformanceLog();
// The product key's "InstallDir"; the executable's folder when absent.
wxString GetInstallDir();
