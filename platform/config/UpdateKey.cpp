#include "platform/config/UpdateKey.h"

#include "platform/config/CheckedConfig.h"
#include "platform/config/ConfigPaths.h"
#include "platform/imaging/FileReplacement.h"

#include <cstdio>
#include <filesystem>
#include <memory>

#include <wx/fileconf.h>
#include <wx/log.h>
#include <wx/mstream.h>

namespace platform::config
{
namespace
{
const char kAvailable[] = "UpdateAvailable";
const char kLocation[] = "UpdateLocation";

// The checker's last answer; none when any of the key cannot be read, since the program only
// ever writes it whole: what is left of a damaged answer is no answer.
std::unique_ptr<wxFileConfig> ReadableUpdateKey()
{
    OpenedSettings key = OpenCheckedConfig(UpdateKeyPath(), {}, {}, {});
    if (!key.faults.empty())
        return nullptr;
    return std::move(key.config);
}
} // namespace

std::string UpdateKeyPath()
{
    return ProductStateDir() + "/update.conf";
}

long ReadUpdateAvailable(bool reset)
{
    const std::unique_ptr<wxFileConfig> key = ReadableUpdateKey();
    long available = 0;
    if (!key || !key->Read(kAvailable, &available))
        return 0;
    if (reset)
        WriteUpdateKey(0, key->Read(kLocation, wxString()).utf8_string());
    return available;
}

std::string ReadUpdateLocation()
{
    const std::unique_ptr<wxFileConfig> key = ReadableUpdateKey();
    return key ? key->Read(kLocation, wxString()).utf8_string() : std::string();
}

bool WriteUpdateKey(long available, const std::string& location)
{
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(UpdateKeyPath()).parent_path(), error);
    if (error)
        return false;
    // Written afresh, never merged with what the file held; a failure is the answer, not a
    // message of the toolkit's.
    wxLogNull quiet;
    wxMemoryInputStream nothing(nullptr, 0);
    wxFileConfig key(nothing, wxConvUTF8);
    key.Write(kAvailable, available);
    key.Write(kLocation, wxString::FromUTF8(location));
    wxMemoryOutputStream text;
    if (!key.Save(text, wxConvUTF8))
        return false;
    // Renamed over the old key in one step: a reader finds the old key or the new one, never none.
    std::unique_ptr<imaging::FileReplacement> file;
    if (imaging::FileReplacement::Begin(UpdateKeyPath(), file) != imaging::ImagingStatus::Ok)
        return false;
    const wxStreamBuffer& bytes = *text.GetOutputStreamBuffer();
    const size_t size = text.GetLength();
    if (std::fwrite(bytes.GetBufferStart(), 1, size, file->Stream()) != size)
        return false;
    const imaging::ImagingStatus committed = file->Commit();
    return committed == imaging::ImagingStatus::Ok || committed == imaging::ImagingStatus::NotKnownOnDisk;
}
} // namespace platform::config
