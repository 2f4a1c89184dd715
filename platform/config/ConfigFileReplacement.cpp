/*
 * Saves a wxFileConfig by replacing its file whole. ConfigText renders the configuration as UTF-8
 * text in memory. ReplacedFileConfig compares that text with savedText_, the text as last read or
 * saved, and calls ReplaceConfigFile only when they differ. ReplaceConfigFile makes the folders,
 * writes through a FileReplacement and commits it. Flush gets the resulting status and reports
 * each distinct failure cause once through report_. The constructor and DeleteAll reset
 * savedText_, so only later changes lead to a write.
 */
#include "platform/config/ConfigFileReplacement.h"

#include "platform/config/ConfigPaths.h"
#include "platform/imaging/FileReplacement.h"

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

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

imaging::ImagingStatus ReplaceConfigFile(const std::string& path, const std::string& text)
{
    // Folder errors other than a full disk all come back as FolderNotWritable, whatever errno
    // says.
    if (const int error = MakePrivateFolders(std::filesystem::path(path).parent_path()); error != 0)
    {
        const imaging::ImagingStatus status = imaging::StatusOfWriteError(error);
        return status == imaging::ImagingStatus::NoSpace ? status : imaging::ImagingStatus::FolderNotWritable;
    }
    std::unique_ptr<imaging::FileReplacement> file;
    if (const imaging::ImagingStatus begun = imaging::FileReplacement::Begin(path, file);
        begun != imaging::ImagingStatus::Ok)
        return begun;
    // Cleared so that a short write reports its own errno, not one left over from an earlier call.
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), file->Stream()) != text.size())
        return imaging::StatusOfWriteError(errno);
    // Not known on disk: renamed over the old file, whose folder could not be flushed after.
    const imaging::ImagingStatus committed = file->Commit();
    return committed == imaging::ImagingStatus::NotKnownOnDisk ? imaging::ImagingStatus::Ok : committed;
}

// savedText_ is taken after the base has read the files, so a configuration left unchanged is
// never written back.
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
    const imaging::ImagingStatus status =
        text ? ReplaceConfigFile(path_, *text) : imaging::ImagingStatus::WriteFailed;
    if (status != imaging::ImagingStatus::Ok)
    {
        // A file that stays as it is fails every save alike: its cause is told once.
        if (report_ && causesTold_.insert(status).second)
            report_({path_, status});
        return false;
    }
    savedText_ = *text;
    return true;
}

// The base removes the file; savedText_ then takes the emptied text, so the next Flush writes only
// if something was set since.
bool ReplacedFileConfig::DeleteAll()
{
    if (!wxFileConfig::DeleteAll())
        return false;
    savedText_ = ConfigText(*this).value_or(std::string());
    return true;
}

bool ReplacedFileConfig::RefusesSaves() const
{
    return imaging::FileReplacement::Check(path_) != imaging::ImagingStatus::Ok;
}
} // namespace platform::config
