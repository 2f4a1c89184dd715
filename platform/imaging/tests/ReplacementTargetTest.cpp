// Which file a replacement takes the place of: a symbolic link that leads to no file stays, and the
// file it names is made, never over one that came meanwhile; and what a replacement would refuse or
// ask about is known before one begins.
#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace imaging
{
namespace
{
namespace fs = std::filesystem;
using testing::ScratchFolder;

const std::vector<uint8_t> kNewBytes = {'n', 'e', 'w'};

// Writes new bytes in place of the file; `meanwhile` runs once they are written, before the commit.
ImagingStatus Replace(const std::string& path, const std::function<void()>& meanwhile = {})
{
    std::unique_ptr<FileReplacement> replacement;
    const ImagingStatus begun = FileReplacement::Begin(path, replacement);
    if (begun != ImagingStatus::Ok)
        return begun;
    std::fwrite(kNewBytes.data(), 1, kNewBytes.size(), replacement->Stream());
    if (meanwhile)
        meanwhile();
    return replacement->Commit();
}

std::vector<std::string> Entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Makes `first` the first of a chain of `links` symbolic links, each naming the next by a name
// beside it, the last naming `end`.
void MakeLinkChain(const std::string& first, int links, const std::string& end)
{
    const std::string name = fs::path(first).filename().string();
    const auto nameOf = [&](int link) { return link == 0 ? name : name + "." + std::to_string(link); };
    for (int link = 0; link < links; ++link)
        fs::create_symlink(link + 1 < links ? nameOf(link + 1) : end,
                           fs::path(first).replace_filename(nameOf(link)));
}

TEST(ReplacementTarget, ALinkToNoFileStaysAndTheFileItNamesIsMade)
{
    const struct
    {
        const char* name;
        std::function<void(const ScratchFolder&)> make; // makes "settings.conf" lead to "real.conf"
    } cases[] = {
        {"a relative link", [](const ScratchFolder&) { fs::create_symlink("real.conf", "settings.conf"); }},
        {"an absolute link",
         [](const ScratchFolder& folder) { fs::create_symlink(folder.File("real.conf"), "settings.conf"); }},
        {"a link to a link",
         [](const ScratchFolder&)
         {
             fs::create_symlink("middle.conf", "settings.conf");
             fs::create_symlink("real.conf", "middle.conf");
         }},
        {"a chain of as many links as the system follows",
         [](const ScratchFolder& folder) { MakeLinkChain(folder.File("settings.conf"), 40, "real.conf"); }},
    };
    for (const auto& linkCase : cases)
    {
        SCOPED_TRACE(linkCase.name);
        const ScratchFolder folder;
        const fs::path previous = fs::current_path();
        fs::current_path(folder.Path());
        linkCase.make(folder);
        fs::current_path(previous);

        EXPECT_EQ(Replace(folder.File("settings.conf")), ImagingStatus::Ok);
        EXPECT_TRUE(fs::is_symlink(folder.File("settings.conf")));
        EXPECT_EQ(testing::ReadBytes(folder.File("real.conf")), kNewBytes);
        struct stat status = {};
        ASSERT_EQ(lstat(folder.File("real.conf").c_str(), &status), 0);
        EXPECT_TRUE(S_ISREG(status.st_mode));
        EXPECT_EQ(Replace(folder.File("settings.conf")), ImagingStatus::Ok) << "and then replaced through it";
        EXPECT_TRUE(fs::is_symlink(folder.File("settings.conf")));
    }
}

// The file a link names is made only in a folder that exists, and never over a file that took its
// name while the new one was written.
TEST(ReplacementTarget, TheFileALinkNamesIsMadeOnlyWhereNothingIsInTheWay)
{
    const ScratchFolder folder;
    const std::string link = folder.File("settings.conf");
    fs::create_symlink(folder.File("missing/real.conf"), link);
    EXPECT_NE(Replace(link), ImagingStatus::Ok);
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{"settings.conf"}) << "no folder is made";

    fs::remove(link);
    fs::create_symlink("real.conf", link);
    const std::string real = folder.File("real.conf");
    EXPECT_EQ(Replace(link,
                      [&] {
                          testing::WriteBytes(real, {'t', 'h', 'e', 'i', 'r', 's'});
                      }),
              ImagingStatus::TargetReplaced);
    EXPECT_EQ(testing::ReadBytes(real), (std::vector<uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
    EXPECT_EQ(Entries(folder.Path()), (std::vector<std::string>{"real.conf", "settings.conf"}));

    // A file that was not there at all is made the same way.
    const std::string fresh = folder.File("fresh.conf");
    EXPECT_EQ(Replace(fresh, [&] { testing::WriteBytes(fresh, {'t'}); }), ImagingStatus::TargetReplaced);
    EXPECT_EQ(testing::ReadBytes(fresh), std::vector<uint8_t>{'t'});
}

// What Check tells is what a replacement would refuse, or ask about, for the file as it is.
TEST(ReplacementTarget, CheckTellsWhatAReplacementWouldRefuseOrAskAbout)
{
    const struct
    {
        const char* name;
        std::function<void(const std::string&)> make; // makes the file, or not
        ImagingStatus checked;
    } cases[] = {
        {"a plain file", [](const std::string& path) { testing::WriteBytes(path, {'o'}); },
         ImagingStatus::Ok},
        {"no file yet", [](const std::string&) {}, ImagingStatus::Ok},
        {"a link to no file", [](const std::string& path) { fs::create_symlink("elsewhere", path); },
         ImagingStatus::Ok},
        {"a chain of as many links as the system follows",
         [](const std::string& path) { MakeLinkChain(path, 40, "elsewhere"); }, ImagingStatus::Ok},
        {"a chain of one link more", [](const std::string& path) { MakeLinkChain(path, 41, "elsewhere"); },
         ImagingStatus::CannotOpenForWriting},
        {"a link into a folder that does not exist",
         [](const std::string& path) { fs::create_symlink("missing/elsewhere", path); },
         ImagingStatus::CannotOpenForWriting},
        {"a write-protected file",
         [](const std::string& path)
         {
             testing::WriteBytes(path, {'o'});
             fs::permissions(path, fs::perms(0444));
         },
         ImagingStatus::CannotOpenForWriting},
        {"a file in a write-protected folder",
         [](const std::string& path)
         {
             testing::WriteBytes(path, {'o'});
             fs::permissions(fs::path(path).parent_path(), fs::perms(0555));
         },
         ImagingStatus::FolderNotWritable},
        {"a file with another name",
         [](const std::string& path)
         {
             testing::WriteBytes(path, {'o'});
             fs::create_hard_link(path, path + ".other");
         },
         ImagingStatus::LinksNotKept},
        {"a folder", [](const std::string& path) { fs::create_directory(path); },
         ImagingStatus::CannotOpenForWriting},
    };
    for (const auto& fileCase : cases)
    {
        SCOPED_TRACE(fileCase.name);
        const ScratchFolder scratch;
        const fs::path folder = scratch.Path() / "inner";
        fs::create_directory(folder);
        const std::string path = (folder / "settings.conf").string();
        fileCase.make(path);
        EXPECT_EQ(FileReplacement::Check(path), fileCase.checked);
        EXPECT_EQ(Replace(path), fileCase.checked) << "a replacement agrees";
        fs::permissions(folder, fs::perms::owner_all);
    }
}
} // namespace
} // namespace imaging
