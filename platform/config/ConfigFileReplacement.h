#pragma once

#include <optional>
#include <string>

#include <wx/fileconf.h>

namespace platform::config
{
// The configuration's lines as its file holds them, in UTF-8; none when they cannot be written so.
std::optional<std::string> ConfigText(wxFileConfig& config);

// Puts the text in place of the file in one step, its folder made when missing: the new file is
// renamed over the old one with its permissions, owner and extended attributes, so that a reader,
// or a crash in between, finds the old file or the new one, never none. False when the new file
// could not be put in place; the old one is then as it was.
bool ReplaceConfigFile(const std::string& path, const std::string& text);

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

    // False, with an error logged, when the file could not be replaced: the changes are kept for
    // the next save.
    bool Flush(bool currentOnly = false) override;
    // Removes the file, as the toolkit does.
    bool DeleteAll() override;

private:
    std::string path_;
    std::string savedText_; // what the file holds as far as this configuration knows
};
} // namespace platform::config
