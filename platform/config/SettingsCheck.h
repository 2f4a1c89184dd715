#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::config
{

// A part of a settings file left unread, and why, in the user's words; line 0 stands for the
// whole file.
struct SettingsFault
{
    std::string file;
    size_t line = 0;
    std::string reason;
};

// What a settings file may hold: far more than the program ever writes, and little enough that
// the toolkit's parser, slow on long lines and many groups, reads it at once.
struct SettingsLimits
{
    uint64_t maxFileBytes = uint64_t{1} << 20;
    size_t maxLineBytes = size_t{16} << 10;
    size_t maxGroups = 1000;
    size_t maxEntries = 20000;
};

// Whether the setting of this name, in lower case, is read as a switch (0 or 1).
using SwitchNames = std::function<bool(std::string_view lowerCaseName)>;

// The lines of the machine-wide settings file and the user's, checked before the toolkit's parser
// sees them: a line it would stop at with an assertion or a log message, and what lies beyond
// the limits, is left out and named as a fault. The text is UTF-8, as the toolkit is told to read
// it; names compare without case and white space is skipped by the rules of the current locale,
// as the toolkit's do.
class SettingsCheck
{
public:
    SettingsCheck(const SettingsLimits& limits, SwitchNames isSwitch);

    // Adds a file's lines; a missing file adds nothing. The machine-wide file comes first; a name
    // starting with '!' there fixes the setting against the user's file.
    void AddFile(const std::string& path, bool machineWide);
    // Adds the text of the file named `file`.
    void AddText(std::string_view text, const std::string& file, bool machineWide);

    const std::vector<SettingsFault>& Faults() const { return faults_; }
    // The readable settings of every file added, each once, as text the toolkit's parser reads
    // without a complaint.
    std::string ReadableText() const;

private:
    struct Entry
    {
        std::string line;
        bool fixed = false;
    };
    struct Group
    {
        std::string header; // empty for the root
        std::vector<std::string> order;
        std::unordered_map<std::string, Entry> entries;
    };
    struct FileState;

    void AddLine(std::string_view line, FileState& state);
    void AddHeader(std::string_view line, FileState& state);
    void AddEntry(std::string_view line, FileState& state);
    void Fault(const FileState& state, std::string reason);
    void OverLimit(FileState& state, std::string reason);

    SettingsLimits limits_;
    SwitchNames isSwitch_;
    std::vector<Group> groups_;
    std::unordered_map<std::string, size_t> groupIndex_;
    size_t entryCount_ = 0;
    std::vector<SettingsFault> faults_;
};

// The faults as a message, one line each, the first few of many named.
std::string DescribeSettingsFaults(const std::vector<SettingsFault>& faults);

} // namespace platform::config
