/*
 * Writes the diagnostic timing log and answers two configuration questions, the log level and the
 * install folder. GetPerformanceLog builds one log per process from the configured level, clamped
 * by PerformanceLogLevel, and the file in the state folder. The constructor opens the file through
 * OpenForAppend. After that, LogTime and Log pass their text to WriteLine only while Writes allows
 * the line's level. LogTime keeps the time of the last stamped line, so each later stamp is
 * preceded by its delta.
 */
#include "mainwindow/PerformanceLog.h"

#include <cerrno>
#include <filesystem>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <wx/fileconf.h>

#include "host/HostCallbacks.h"
#include "platform/config/ConfigPaths.h"

namespace
{
int OpenForAppend(const std::filesystem::path& path)
{
    // Any failure gives -1, which the constructor turns into level 0.
    if (!path.has_filename() || platform::config::MakePrivateFolders(path.parent_path()) != 0)
        return -1;
    const std::string folderName = path.has_parent_path() ? path.parent_path().string() : ".";
    // O_NOFOLLOW with O_DIRECTORY makes this open fail when the folder itself is a symbolic link.
    // A path without a folder opens the current one.
    const int folder = ::open(folderName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return -1;
    // The file is opened relative to the folder descriptor just checked, and O_NOFOLLOW rejects a
    // link as the last component. The 0600 mode applies only when the file is created.
    const int file = ::openat(folder, path.filename().c_str(),
                              O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    ::close(folder);
    return file;
}
} // namespace

PerformanceLog::PerformanceLog(const std::string& path, int level, Clock clock)
    : level_(level), clock_(std::move(clock)), start_(this->clock_())
{
    // A level of 0 or below never opens the file.
    if (level <= 0)
    {
        this->level_ = 0;
        return;
    }
    file_ = OpenForAppend(path);
    // Dropping the level keeps Writes false, so WriteLine never runs on a -1 descriptor.
    if (file_ < 0)
        this->level_ = 0;
}

PerformanceLog::~PerformanceLog()
{
    if (file_ >= 0)
        ::close(file_);
}

void PerformanceLog::LogTime(int lineLevel, std::string_view text)
{
    if (!Writes(lineLevel))
        return;
    const std::int64_t nowMs =
        std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - start_).count();
    std::string lines;
    // Example: a previous entry at 100 ms and a call at 120 ms give "  +20 ms", then "120 ms :
    // text" on the next line, together in one write.
    if (entryWritten_)
        lines = "  +" + std::to_string(nowMs - lastEntryMs_) + " ms\n";
    lines += std::to_string(nowMs) + " ms : ";
    lines += text;
    WriteLine(std::move(lines));
    entryWritten_ = true;
    lastEntryMs_ = nowMs;
}

void PerformanceLog::LogTime(int lineLevel, std::string_view text, int a, int b)
{
    if (!Writes(lineLevel))
        return;
    LogTime(lineLevel, std::string(text) + " : " + std::to_string(a) + ", " + std::to_string(b));
}

void PerformanceLog::Log(int lineLevel, std::string_view text)
{
    if (Writes(lineLevel))
        WriteLine(std::string(text));
}

void PerformanceLog::WriteLine(std::string line)
{
    // One write per call, so that lines of several running copies never interleave.
    line += '\n';
    std::string_view rest = line;
    while (!rest.empty())
    {
        const ssize_t written = ::write(file_, rest.data(), rest.size());
        // An interrupted write is retried. Partial writes continue from the unwritten rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return; // a failed write is not worth reporting
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
}

void LogImageFileName(PerformanceLog& log, const HostCallbacks* callbacks, bool imageShown)
{
    if (!imageShown || !callbacks || !callbacks->getImageInfo)
        return;
    const char* fileName = nullptr;
    double iso = 0;
    const char* camera = nullptr;
    std::int32_t width = 0;
    std::int32_t height = 0;
    callbacks->getImageInfo(&fileName, &iso, &camera, &width, &height);
    // A null name still writes the line "Filename: ".
    log.Log(1, std::string("Filename: ") + (fileName ? fileName : ""));
}

int PerformanceLogLevel(long configured)
{
    // Examples: -2 gives 0, 2 stays 2, and 7 gives 3.
    if (configured < 1)
        return 0;
    return configured > 3 ? 3 : static_cast<int>(configured);
}

std::string PerformanceLogPath()
{
    return platform::config::ProductStateDir() + "/Performance.log";
}

PerformanceLog& GetPerformanceLog()
{
    // The configuration is read once, at the first call. Later changes to "PerformanceLog" are not
    // seen during the run.
    static const std::unique_ptr<PerformanceLog> log = []
    {
        const long configured = platform::config::OpenProductConfig()->ReadLong("PerformanceLog", 0);
        return std::make_unique<PerformanceLog>(PerformanceLogPath(), PerformanceLogLevel(configured));
    }();
    return *log;
}

wxString GetInstallDir()
{
    wxString folder;
    if (platform::config::OpenProductConfig()->Read("InstallDir", &folder))
        return folder;
    std::error_code error;
    // When the link cannot be read, the result is an empty string.
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? wxString() : wxString::FromUTF8(executable.parent_path().string());
}
