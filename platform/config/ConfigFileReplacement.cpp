#include "platform/config/ConfigFileReplacement.h"

#include "platform/imaging/FileReplacement.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <wx/log.h>
#include <wx/mstream.h>

namespace platform::config
{
std::optional<std::string> ConfigText(wxFileConfig& config)
{
    wxMemoryOutputStream stream;
    if (!config.Save(stream, wxConvUTF8))
        return std::nullopt;
    std::string text(stream.GetLength(), '\0');
    stream.CopyTo(text.data(), text.size());
    return text;
}

bool ReplaceConfigFile(const std::string& path, const std::string& text)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
    if (error)
        return false;
    std::unique_ptr<imaging::FileReplacement> file;
    if (imaging::FileReplacement::Begin(path, file) != imaging::ImagingStatus::Ok)
        return false;
    if (std::fwrite(text.data(), 1, text.size(), file->Stream()) != text.size())
        return false;
    // Not known on disk: renamed over the old file, whose folder could not be flushed after.
    const imaging::ImagingStatus committed = file->Commit();
    return committed == imaging::ImagingStatus::Ok || committed == imaging::ImagingStatus::NotKnownOnDisk;
}

ReplacedFileConfig::ReplacedFileConfig(const std::string& path, const std::string& machineWidePath)
    : wxFileConfig(
          wxEmptyString, wxEmptyString, wxString::FromUTF8(path), wxString::FromUTF8(machineWidePath),
          wxCONFIG_USE_LOCAL_FILE | (machineWidePath.empty() ? 0 : wxCONFIG_USE_GLOBAL_FILE), wxConvUTF8),
      path_(path), savedText_(ConfigText(*this).value_or(std::string()))
{
    // The toolkit's own save when the configuration goes would remove the file first.
    DisableAutoSave();
}

ReplacedFileConfig::~ReplacedFileConfig()
{
    ReplacedFileConfig::Flush();
}

bool ReplacedFileConfig::Flush(bool)
{
    const std::optional<std::string> text = ConfigText(*this);
    if (text == savedText_)
        return true;
    if (!text || !ReplaceConfigFile(path_, *text))
    {
        wxLogError("The configuration could not be saved to \"%s\".", wxString::FromUTF8(path_));
        return false;
    }
    savedText_ = *text;
    return true;
}

bool ReplacedFileConfig::DeleteAll()
{
    if (!wxFileConfig::DeleteAll())
        return false;
    savedText_ = ConfigText(*this).value_or(std::string());
    return true;
}
} // namespace platform::config
