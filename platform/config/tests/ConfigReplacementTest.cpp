// The settings and the update key are read by every start while another may be writing them: each
// is replaced by a rename over the old file, so that a reader, or a crash in between, finds the old
// file or the new one, never none.
#include "platform/config/ConfigFileReplacement.h"
#include "platform/config/ConfigPaths.h"
#include "platform/config/SessionOnlyConfig.h"
#include "platform/config/SettingsConfig.h"
#include "platform/config/UpdateKey.h"
#include "platform/config/tests/ToolkitComplaints.h"
#include "platform/imaging/tests/FolderSyncFault.h"
#include "platform/testing/PrivateHome.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

std::string ReadAll(int descriptor)
{
    std::string text;
    std::array<char, 256> buffer;
    for (ssize_t got; (got = pread(descriptor, buffer.data(), buffer.size(), off_t(text.size()))) > 0;)
        text.append(buffer.data(), size_t(got));
    return text;
}

// What happened to a name in the folder, as inotify tells it.
struct NameEvent
{
    uint32_t mask;
    std::string name;
};

std::vector<NameEvent> Events(int watch)
{
    std::vector<NameEvent> events;
    alignas(inotify_event) std::array<char, 8192> buffer;
    for (ssize_t got; (got = read(watch, buffer.data(), buffer.size())) > 0;)
        for (ssize_t at = 0; at < got;)
        {
            const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + at);
            events.push_back({event->mask, event->len > 0 ? std::string(event->name) : std::string()});
            at += ssize_t(sizeof(inotify_event) + event->len);
        }
    return events;
}

long Setting(const char* name)
{
    return OpenSettingsConfig().config->Read(name, -1L);
}

// Writes a setting and saves the settings as the program does: at Settings' OK, or at the end of
// the session, when the configuration goes.
bool SaveSetting(const char* name, long value, bool atTheEnd)
{
    auto settings = OpenSettingsConfig().config;
    settings->Write(name, value);
    return atTheEnd || settings->Flush();
}

// A file of the program's, and how it is written, read and saved.
struct KeptFile
{
    const char* what;
    std::function<std::string()> path;
    std::function<bool(long)> write;
    std::function<long()> read;
};

const KeptFile kKeptFiles[] = {
    {"the update key", UpdateKeyPath,
     [](long value) { return WriteUpdateKey(value, "https://example.org/"); },
     [] { return ReadUpdateAvailable(false); }},
    {"the settings at OK", SettingsConfigPath, [](long value) { return SaveSetting("Zoom", value, false); },
     [] { return Setting("Zoom"); }},
    {"the settings at the end", SettingsConfigPath,
     [](long value) { return SaveSetting("Zoom", value, true); }, [] { return Setting("Zoom"); }},
};

size_t FilesBeside(const std::string& path)
{
    return size_t(std::distance(fs::directory_iterator(fs::path(path).parent_path()), {}));
}

TEST(ConfigReplacement, TheOldFileStaysWholeUntilTheNewOneIsRenamedOverIt)
{
    for (const KeptFile& file : kKeptFiles)
    {
        SCOPED_TRACE(file.what);
        testing_support::PrivateHome home;
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(file.write(2));
        const int old = open(file.path().c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(old, 0);
        const std::string oldText = ReadAll(old);

        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        ASSERT_GE(watch, 0);
        ASSERT_GE(inotify_add_watch(watch, fs::path(file.path()).parent_path().c_str(),
                                    IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE | IN_MODIFY),
                  0);
        ASSERT_TRUE(file.write(1));

        const std::string name = fs::path(file.path()).filename();
        bool renamedOver = false;
        for (const NameEvent& event : Events(watch))
        {
            if (event.name != name)
                continue;
            EXPECT_EQ(event.mask & (IN_DELETE | IN_MOVED_FROM), 0u) << "the file was gone for a moment";
            EXPECT_EQ(event.mask & (IN_MODIFY | IN_CLOSE_WRITE), 0u) << "the file was written in place";
            renamedOver = renamedOver || (event.mask & IN_MOVED_TO) != 0;
        }
        EXPECT_TRUE(renamedOver);
        EXPECT_EQ(ReadAll(old), oldText) << "a reader of the old file reads it whole";
        EXPECT_EQ(file.read(), 1);
        EXPECT_EQ(FilesBeside(file.path()), 1u) << "nothing is left beside the file";
        close(watch);
        close(old);
    }
}

// The update key's writer learns of a disk that filled up while the new key was flushed: the old
// key stays as it was, and nothing is left beside it.
TEST(ConfigReplacement, AnUpdateKeyTheDiskHasNoRoomForIsNotWritten)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    ASSERT_TRUE(WriteUpdateKey(1, "https://example.org/old"));
    {
        const imaging::testing::FileSyncFault fullDisk(ENOSPC);
        EXPECT_FALSE(WriteUpdateKey(0, "https://example.org/new"));
    }
    EXPECT_EQ(ReadUpdateAvailable(false), 1);
    EXPECT_EQ(ReadUpdateLocation(), "https://example.org/old");
    EXPECT_EQ(FilesBeside(UpdateKeyPath()), 1u) << "nothing is left beside the key";
}

// The settings as the program installs them, with the failures of their saves noted.
struct ReportedSettings
{
    std::unique_ptr<wxFileConfig> config = OpenSettingsConfig().config;
    std::vector<SaveFailure> failures;

    ReportedSettings()
    {
        dynamic_cast<ReplacedFileConfig&>(*config).SetFailureReport([this](const SaveFailure& failure)
                                                                    { failures.push_back(failure); });
    }
};

// Settings the disk had no room for at OK: the user is told, the old file stays as it was, and the
// settings are saved at the end of the session, once there is room.
TEST(ConfigReplacement, SettingsTheDiskHadNoRoomForAreSavedAtTheEnd)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    ASSERT_TRUE(SaveSetting("Zoom", 2, false));
    {
        ReportedSettings reported;
        auto& settings = reported.config;
        settings->Write("Zoom", 1L);
        {
            testing_support::ToolkitComplaints complaints;
            const imaging::testing::FileSyncFault fullDisk(ENOSPC);
            EXPECT_FALSE(settings->Flush());
            EXPECT_EQ(complaints.Text(), "") << "nothing of the toolkit's";
            ASSERT_EQ(reported.failures.size(), 1u);
            EXPECT_EQ(reported.failures[0].path, SettingsConfigPath());
            EXPECT_EQ(reported.failures[0].cause, imaging::ImagingStatus::NoSpace);
            EXPECT_FALSE(IsSessionOnly(settings.get())) << "room may come back";
        }
        EXPECT_EQ(Setting("Zoom"), 2);
        EXPECT_EQ(FilesBeside(SettingsConfigPath()), 1u) << "nothing is left beside the settings";
    }
    EXPECT_EQ(Setting("Zoom"), 1);
}

// A settings file that refuses its save is told of once, with its cause, however often the
// program saves; it stays as it was, nothing is left beside it, and the settings say that changes
// last only as long as the program. One with other names is left as it is: the settings it shares
// with them are the user's arrangement, and nobody is there at the end to agree to split it.
TEST(ConfigReplacement, ASettingsFileThatRefusesItsSaveIsToldOnceWithItsCause)
{
    const struct
    {
        const char* name;
        std::function<void(const fs::path& file)> refuse;
        imaging::ImagingStatus cause;
    } cases[] = {
        {"a write-protected file", [](const fs::path& file) { fs::permissions(file, fs::perms(0444)); },
         imaging::ImagingStatus::CannotOpenForWriting},
        {"a write-protected folder",
         [](const fs::path& file) { fs::permissions(file.parent_path(), fs::perms(0555)); },
         imaging::ImagingStatus::FolderNotWritable},
        {"a file with another name",
         [](const fs::path& file) { fs::create_hard_link(file, file.string() + ".backup"); },
         imaging::ImagingStatus::LinksNotKept},
    };
    for (const auto& refusal : cases)
    {
        SCOPED_TRACE(refusal.name);
        testing_support::PrivateHome home;
        ASSERT_TRUE(home.Ok());
        ASSERT_TRUE(SaveSetting("Zoom", 2, false));
        const fs::path file = SettingsConfigPath();
        refusal.refuse(file);
        const size_t beside = FilesBeside(file.string());
        {
            testing_support::ToolkitComplaints complaints;
            ReportedSettings reported;
            EXPECT_TRUE(IsSessionOnly(reported.config.get()));
            for (const long zoom : {1L, 3L})
            {
                reported.config->Write("Zoom", zoom);
                EXPECT_FALSE(reported.config->Flush());
            }
            reported.config.reset(); // the save at the end
            ASSERT_EQ(reported.failures.size(), 1u);
            EXPECT_EQ(reported.failures[0].path, file.string());
            EXPECT_EQ(reported.failures[0].cause, refusal.cause);
            EXPECT_EQ(complaints.Text(), "") << "nothing of the toolkit's";
        }
        EXPECT_EQ(Setting("Zoom"), 2);
        EXPECT_EQ(FilesBeside(file.string()), beside) << "nothing is left beside the settings";
        fs::permissions(file.parent_path(), fs::perms::owner_all);
    }
}

// A settings file that is a link to no file yet stays a link: the file it names is made.
TEST(ConfigReplacement, ASettingsLinkToNoFileStaysALink)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    const fs::path file = SettingsConfigPath();
    fs::create_directories(file.parent_path());
    fs::create_symlink("kept-elsewhere.conf", file);
    ASSERT_TRUE(SaveSetting("Zoom", 2, false));
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(Setting("Zoom"), 2);
    EXPECT_TRUE(fs::is_regular_file(file.parent_path() / "kept-elsewhere.conf"));
}

// The folders the program makes for its settings and state are the user's alone, as the XDG rules
// ask; folders that were there keep their modes.
TEST(ConfigReplacement, TheFoldersMadeForSettingsAndStateAreTheUsersAlone)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    fs::permissions(ConfigHome(), fs::perms(0755));
    ASSERT_TRUE(SaveSetting("Zoom", 2, false));
    ASSERT_TRUE(WriteUpdateKey(1, "https://example.org/"));
    const auto mode = [](const fs::path& folder)
    {
        struct stat status = {};
        EXPECT_EQ(stat(folder.c_str(), &status), 0) << folder;
        return status.st_mode & 07777;
    };
    EXPECT_EQ(mode(ConfigHome()), 0755u);
    EXPECT_EQ(mode(fs::path(SettingsConfigPath()).parent_path()), 0700u);
    EXPECT_EQ(mode(fs::path(StateHome()) / "qor-software"), 0700u);
    EXPECT_EQ(mode(ProductStateDir()), 0700u);
}
} // namespace
