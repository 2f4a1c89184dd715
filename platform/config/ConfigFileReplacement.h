#pragma once

#include "platform/imaging/ImagingStatus.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

#include <wx/fileconf.h>

namespace platform::config
{
// The configuration's lines as its file holds them, in UTF-8; none when they cannot be written so.
std::optional<std::string> ConfigText(wxFileConfig& config);

// Puts the text in place of the file in one step, its folders made private (0700) when missing:
// the new file is renamed over the old one with its permissions, owner and extended attributes, so
// that a reader, or a crash in between, finds the old file or the new one, never none. A file
// whose owner or group cannot be kept, or that has other hard links, is left as it is: nobody is
// there to agree to the loss. Ok when the new file is in place, else why not; the old one is then
// as it was.
imaging::ImagingStatus ReplaceConfigFile(const std::string& path, const std::string& text);

// A save of a configuration that did not reach its file, and why.
struct SaveFailure
{
    std::string path;
    imaging::ImagingStatus cause = imaging::ImagingStatus::WriteFailed;
};
using SaveFailureReport = std::function<void(const SaveFailure&)>;

// The user's configuration file over a machine-wide one (none when its path is empty), read and
// saved as UTF-8. Saving, at Flush and when it goes, replaces the file in one step, and only when
// the text has changed since it was read or last saved: the toolkit's own save removes the file
// before it renames the new one in.
class ReplacedFileConfig : public wxFileConfig
{
public:
    ReplacedFileConfig(const std::string& path, const std::string& machineWidePath);
    ~ReplacedFileConfig() override;
    ReplacedFileConfig(const ReplacedFileConfig&) = delete;
    ReplacedFileConfig& operator=(const ReplacedFileConfig&) = delete;

    // False when the file could not be replaced: the changes are kept for the next save, and the
    // report, if any, hears of the failure unless one of the same cause was told before.
    bool Flush(bool currentOnly = false) override;
    // Removes the file, as the toolkit does.
    bool DeleteAll() override;

    void SetFailureReport(SaveFailureReport report) { report_ = std::move(report); }
    // Whether the file, as it is now, refuses a save: the changes then last only as long as the
    // configuration does.
    bool RefusesSaves() const;

private:
    std::string path_;
    std::string savedText_; // what the file holds as far as this configuration knows
    SaveFailureReport report_;
    std::set<imaging::ImagingStatus> causesTold_;
};
} // namespace platform::config
