// What a file has beside its bytes survives its replacement: extended attributes, its ACL, its
// owner and group; what cannot be kept (another user's ownership, other hard links) is asked
// about first, and without a yes the file stays as it was.

#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>

namespace imaging
{
namespace
{
using testing::ScratchFolder;

const std::vector<uint8_t> kNewBytes = {'n', 'e', 'w'};

// What the command printed, or nothing when it failed.
std::optional<std::string> Output(const std::string& command)
{
    std::FILE* pipe = popen((command + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr)
        return std::nullopt;
    std::string text;
    char buffer[256];
    while (const size_t got = std::fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, got);
    return pclose(pipe) == 0 ? std::optional(text) : std::nullopt;
}

std::string AclOf(const std::string& path)
{
    return Output("getfacl --omit-header --absolute-names '" + path + "'").value_or("getfacl failed");
}

std::optional<std::string> Attribute(const std::string& path, const char* name)
{
    char value[256];
    const ssize_t size = getxattr(path.c_str(), name, value, sizeof value);
    return size < 0 ? std::nullopt : std::optional(std::string(value, size_t(size)));
}

struct stat StatusOf(const std::string& path)
{
    struct stat status = {};
    EXPECT_EQ(stat(path.c_str(), &status), 0) << path;
    return status;
}

// Writes new bytes over the file; `consent` answers the question about what cannot be kept.
ImagingStatus Replace(const std::string& path, std::optional<bool> consent = std::nullopt)
{
    std::unique_ptr<FileReplacement> replacement;
    const ImagingStatus begun = FileReplacement::Begin(path, replacement);
    if (begun != ImagingStatus::Ok)
        return begun;
    if (consent)
        replacement->SetMayLoseOwnerOrLinks([answer = *consent] { return answer; });
    std::fwrite(kNewBytes.data(), 1, kNewBytes.size(), replacement->Stream());
    return replacement->Commit();
}

class KeptAttributes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::WriteBytes(photo_, {'o', 'l', 'd'});
        std::filesystem::permissions(photo_, std::filesystem::perms(0640));
    }

    void ExpectUntouched()
    {
        EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
    }

    ScratchFolder folder_;
    const std::string photo_ = folder_.File("photo.jpg");
};

TEST_F(KeptAttributes, TagsCommentsAndTheAclAreCarriedAndTheModeStays)
{
    if (setxattr(photo_.c_str(), "user.xdg.tags", "holiday,sea", 11, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
    ASSERT_EQ(setxattr(photo_.c_str(), "user.xdg.comment", "Anna at the pier", 16, 0), 0);
    ASSERT_TRUE(Output("setfacl -m u:" + std::to_string(geteuid() + 1) + ":rw,g::r '" + photo_ + "'"))
        << "setfacl, from the acl package, must be installed";
    const std::string acl = AclOf(photo_);
    const mode_t mode = StatusOf(photo_).st_mode;

    ASSERT_EQ(Replace(photo_), ImagingStatus::Ok);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(Attribute(photo_, "user.xdg.tags"), "holiday,sea");
    EXPECT_EQ(Attribute(photo_, "user.xdg.comment"), "Anna at the pier");
    EXPECT_EQ(AclOf(photo_), acl);
    EXPECT_EQ(StatusOf(photo_).st_mode, mode);
}

// A folder's default ACL would be inherited by the new file: a file without an ACL stays without.
TEST_F(KeptAttributes, AFileWithoutAnAclGetsNoneFromItsFolder)
{
    ASSERT_TRUE(Output("setfacl -d -m u:" + std::to_string(geteuid() + 1) + ":rwx '" +
                       folder_.Path().string() + "'"));
    std::filesystem::remove(photo_);
    testing::WriteBytes(photo_, {'o', 'l', 'd'});
    ASSERT_TRUE(Output("setfacl -b '" + photo_ + "'"));
    std::filesystem::permissions(photo_, std::filesystem::perms(0640));
    const std::string acl = AclOf(photo_);

    ASSERT_EQ(Replace(photo_), ImagingStatus::Ok);
    EXPECT_EQ(AclOf(photo_), acl);
    EXPECT_EQ(StatusOf(photo_).st_mode & 07777, 0640u);
    EXPECT_FALSE(Attribute(photo_, "system.posix_acl_access"));
}

// Deleted by another program while the new file was written: it is written anew, with nothing of
// the deleted file left to keep.
TEST_F(KeptAttributes, AFileDeletedBeforeTheCommitIsWrittenAnew)
{
    std::unique_ptr<FileReplacement> replacement;
    ASSERT_EQ(FileReplacement::Begin(photo_, replacement), ImagingStatus::Ok);
    std::fwrite(kNewBytes.data(), 1, kNewBytes.size(), replacement->Stream());
    std::filesystem::remove(photo_);
    ASSERT_EQ(replacement->Commit(), ImagingStatus::Ok);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(StatusOf(photo_).st_mode & 07777, 0640u);
}

// A replacement is a new file: the other name would keep the old bytes.
TEST_F(KeptAttributes, AFileWithAnotherHardLinkIsReplacedOnlyWithConsent)
{
    const std::string other = folder_.File("album-copy.jpg");
    ASSERT_EQ(link(photo_.c_str(), other.c_str()), 0);
    for (const std::optional<bool> consent : {std::optional<bool>(), std::optional(false)})
    {
        EXPECT_EQ(Replace(photo_, consent), ImagingStatus::LinksNotKept);
        EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(StatusOf(photo_).st_nlink, 2u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2);
    }
    ASSERT_EQ(Replace(photo_, true), ImagingStatus::Ok);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(testing::ReadBytes(other), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// Another user's file in a shared folder, writable by the group: root keeps its owner and group;
// a user who cannot give it away is asked first.
TEST_F(KeptAttributes, AnotherUsersFileKeepsItsOwnerOrIsAskedAbout)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    constexpr uid_t kOwner = 61001;
    constexpr uid_t kWriter = 61002;
    constexpr gid_t kGroup = 61000;
    std::filesystem::permissions(folder_.Path(), std::filesystem::perms(0777));
    ASSERT_EQ(chown(photo_.c_str(), kOwner, kGroup), 0);
    std::filesystem::permissions(photo_, std::filesystem::perms(0664));

    ASSERT_EQ(Replace(photo_), ImagingStatus::Ok);
    EXPECT_EQ(StatusOf(photo_).st_uid, kOwner);
    EXPECT_EQ(StatusOf(photo_).st_gid, kGroup);
    EXPECT_EQ(StatusOf(photo_).st_mode & 07777, 0664u);

    // The writer is a member of the file's group, which it can keep; the owner it cannot.
    testing::WriteBytes(photo_, {'o', 'l', 'd'});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const gid_t groups[] = {kGroup};
        if (setgroups(1, groups) != 0 || setgid(kWriter) != 0 || setuid(kWriter) != 0)
            _exit(10);
        if (Replace(photo_) != ImagingStatus::OwnerNotKept ||
            Replace(photo_, false) != ImagingStatus::OwnerNotKept)
            _exit(11);
        if (testing::ReadBytes(photo_) != std::vector<uint8_t>{'o', 'l', 'd'})
            _exit(12);
        _exit(Replace(photo_, true) == ImagingStatus::Ok ? 0 : 13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(StatusOf(photo_).st_uid, kWriter);
    EXPECT_EQ(StatusOf(photo_).st_gid, kGroup);
}

} // namespace
} // namespace imaging
