// What a file has beside its bytes survives its replacement: extended attributes, its ACL, its
// owner and group; what cannot be kept (another user's ownership, other hard links) is asked
// about first, and without a yes the file stays as it was.

#include "platform/imaging/FileReplacement.h"
#include "platform/imaging/tests/AttributeFaults.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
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

// The user's answer to the question about what cannot be kept, given what would be lost.
using Consent = std::function<bool(ReplacementLosses)>;

Consent Answer(bool yes)
{
    return [yes](ReplacementLosses) { return yes; };
}

// Writes new bytes over the file; `consent`, when there is one, answers the question about what
// cannot be kept.
ImagingStatus Replace(const std::string& path, const Consent& consent = {})
{
    std::unique_ptr<FileReplacement> replacement;
    const ImagingStatus begun = FileReplacement::Begin(path, replacement);
    if (begun != ImagingStatus::Ok)
        return begun;
    if (consent)
        replacement->SetMayLoseOwnerOrLinks(consent);
    std::fwrite(kNewBytes.data(), 1, kNewBytes.size(), replacement->Stream());
    return replacement->Commit();
}

// Runs the body as another user, a member of the group given; its result, or -1 when it could not.
int AsUser(uid_t user, gid_t group, const std::function<int()>& body)
{
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
    {
        const gid_t groups[] = {group};
        if (setgroups(1, groups) != 0 || setgid(user) != 0 || setuid(user) != 0)
            _exit(100);
        _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

class KeptAttributes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        testing::WriteBytes(photo_, {'o', 'l', 'd'});
        std::filesystem::permissions(photo_, std::filesystem::perms(0640));
    }

    void GiveThePhotoToAnotherUser() { ASSERT_TRUE(testing::GiveToAnotherUser(photo_)); }

    void ExpectUntouched()
    {
        EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 1);
    }

    static constexpr uid_t kOwner = testing::kOtherOwner;
    static constexpr uid_t kWriter = testing::kOtherWriter;
    static constexpr gid_t kGroup = testing::kSharedGroup;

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
    for (const Consent& consent : {Consent(), Answer(false)})
    {
        EXPECT_EQ(Replace(photo_, consent), ImagingStatus::LinksNotKept);
        EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'o', 'l', 'd'}));
        EXPECT_EQ(StatusOf(photo_).st_nlink, 2u);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2);
    }
    ASSERT_EQ(Replace(photo_, Answer(true)), ImagingStatus::Ok);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(testing::ReadBytes(other), (std::vector<uint8_t>{'o', 'l', 'd'}));
}

// Another user's file in a shared folder, writable by the group: root keeps its owner and group;
// a user who cannot give it away is asked first.
TEST_F(KeptAttributes, AnotherUsersFileKeepsItsOwnerOrIsAskedAbout)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    ASSERT_NO_FATAL_FAILURE(GiveThePhotoToAnotherUser());

    ASSERT_EQ(Replace(photo_), ImagingStatus::Ok);
    EXPECT_EQ(StatusOf(photo_).st_uid, kOwner);
    EXPECT_EQ(StatusOf(photo_).st_gid, kGroup);
    EXPECT_EQ(StatusOf(photo_).st_mode & 07777, 0664u);

    // The writer is a member of the file's group, which it can keep; the owner it cannot.
    testing::WriteBytes(photo_, {'o', 'l', 'd'});
    EXPECT_EQ(AsUser(kWriter, kGroup,
                     [&]
                     {
                         if (Replace(photo_) != ImagingStatus::OwnerNotKept ||
                             Replace(photo_, Answer(false)) != ImagingStatus::OwnerNotKept)
                             return 11;
                         if (testing::ReadBytes(photo_) != std::vector<uint8_t>{'o', 'l', 'd'})
                             return 12;
                         return Replace(photo_, Answer(true)) == ImagingStatus::Ok ? 0 : 13;
                     }),
              0);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(StatusOf(photo_).st_uid, kWriter);
    EXPECT_EQ(StatusOf(photo_).st_gid, kGroup);
}

// Another user's file with a second name: both losses are asked about at once, and a yes to one of
// them alone is no yes to the other.
TEST_F(KeptAttributes, AnotherUsersFileWithASecondNameIsAskedAboutBothAtOnce)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file needs root to make";
    ASSERT_NO_FATAL_FAILURE(GiveThePhotoToAnotherUser());
    const std::string other = folder_.File("album-copy.jpg");
    ASSERT_EQ(link(photo_.c_str(), other.c_str()), 0);

    EXPECT_EQ(AsUser(kWriter, kGroup,
                     [&]
                     {
                         std::vector<ReplacementLosses> asked;
                         const auto ownerOnly = [&](ReplacementLosses losses)
                         {
                             asked.push_back(losses);
                             return !losses.links;
                         };
                         if (Replace(photo_) != ImagingStatus::OwnerAndLinksNotKept ||
                             Replace(photo_, ownerOnly) != ImagingStatus::OwnerAndLinksNotKept)
                             return 11;
                         if (asked.size() != 1 || !asked[0].owner || !asked[0].links)
                             return 12;
                         if (testing::ReadBytes(photo_) != std::vector<uint8_t>{'o', 'l', 'd'})
                             return 13;
                         return Replace(photo_, Answer(true)) == ImagingStatus::Ok ? 0 : 14;
                     }),
              0);
    EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
    EXPECT_EQ(testing::ReadBytes(other), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(StatusOf(photo_).st_uid, kWriter);
    EXPECT_EQ(StatusOf(other).st_uid, kOwner);
}

// A file system that keeps owners of its own refuses even the owner and group the user's own file
// has: where the new file differs, the question names the refusal, not another user, and a yes
// replaces the file as before.
TEST_F(KeptAttributes, AnOwnersOwnFileWhoseOwnerIsRefusedIsAskedAboutAsARefusal)
{
    if (!testing::PutInASecondGroupOfTheUser(photo_))
        GTEST_SKIP() << "the user has no second group";
    const std::string other = folder_.File("album-copy.jpg");
    const struct
    {
        const char* name;
        bool secondName;
        ImagingStatus asked;
    } cases[] = {
        {"one name", false, ImagingStatus::OwnerRefused},
        {"a second name", true, ImagingStatus::OwnerRefusedAndLinksNotKept},
    };
    for (const auto& file : cases)
    {
        SCOPED_TRACE(file.name);
        testing::WriteBytes(photo_, {'o', 'l', 'd'});
        ASSERT_TRUE(testing::PutInASecondGroupOfTheUser(photo_));
        if (file.secondName)
        {
            ASSERT_EQ(link(photo_.c_str(), other.c_str()), 0);
        }
        const testing::OwnerRefusedFault refused;
        std::vector<ReplacementLosses> losses;
        const Consent no = [&](ReplacementLosses lost)
        {
            losses.push_back(lost);
            return false;
        };
        EXPECT_EQ(Replace(photo_), file.asked);
        EXPECT_EQ(Replace(photo_, no), file.asked);
        ASSERT_EQ(losses.size(), 1u);
        EXPECT_TRUE(losses[0].owner && losses[0].ownerRefused);
        EXPECT_EQ(losses[0].links, file.secondName);
        EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'o', 'l', 'd'}));

        ASSERT_EQ(Replace(photo_, Answer(true)), ImagingStatus::Ok);
        EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
        std::filesystem::remove(other);
    }
}

// A refusal of the owner and group the new file already has loses nothing: nothing is asked, and
// the file is replaced. Its other names are still asked about.
TEST_F(KeptAttributes, AnOwnersOwnFileWhoseOwnerTheNewFileAlreadyHasIsNotAskedAbout)
{
    const std::string other = folder_.File("album-copy.jpg");
    for (const bool secondName : {false, true})
    {
        SCOPED_TRACE(secondName ? "a second name" : "one name");
        testing::WriteBytes(photo_, {'o', 'l', 'd'});
        if (secondName)
        {
            ASSERT_EQ(link(photo_.c_str(), other.c_str()), 0);
        }
        const testing::OwnerRefusedFault refused;
        std::vector<ReplacementLosses> losses;
        const Consent yes = [&](ReplacementLosses lost)
        {
            losses.push_back(lost);
            return true;
        };
        EXPECT_EQ(Replace(photo_, yes), ImagingStatus::Ok);
        EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
        ASSERT_EQ(losses.size(), secondName ? 1u : 0u);
        if (secondName)
        {
            EXPECT_TRUE(losses[0].links && !losses[0].owner);
        }
        std::filesystem::remove(other);
    }
}

// The user's own file in a group the user is not a member of cannot keep that group anywhere: it
// belongs to another group, which no file system refused.
TEST_F(KeptAttributes, AnOwnersOwnFileInAnotherGroupIsAskedAboutAsAnotherGroups)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "a file in a group its owner is not a member of needs root to make";
    ASSERT_NO_FATAL_FAILURE(GiveThePhotoToAnotherUser());
    constexpr gid_t kOtherGroup = testing::kOtherOwner;
    ASSERT_EQ(chown(photo_.c_str(), kWriter, kOtherGroup), 0);

    EXPECT_EQ(
        AsUser(kWriter, kGroup, [&] { return Replace(photo_) == ImagingStatus::OwnerNotKept ? 0 : 11; }), 0);
    ExpectUntouched();
}

// Room for the extended attributes or the ACL is room on the disk: a full disk or quota is told as
// such, not as attributes the file could not have.
TEST_F(KeptAttributes, AnAttributeCopyOutOfRoomIsToldAsAFullDisk)
{
    if (setxattr(photo_.c_str(), "user.xdg.tags", "holiday,sea", 11, 0) != 0)
        GTEST_SKIP() << "the temporary folder's file system takes no user attributes";
    for (const int error : {ENOSPC, EDQUOT})
    {
        SCOPED_TRACE(error);
        const testing::AttributeWriteFault full(error);
        EXPECT_EQ(Replace(photo_, Answer(true)), ImagingStatus::NoSpace);
        ExpectUntouched();
    }
}

// What the new file is given comes from the original itself, as it is at the commit: a file put in
// its place meanwhile, or a link to another, is left as it is, with the original it took the
// place of.
TEST_F(KeptAttributes, OnlyTheFileItselfGivesItsAttributesAndIsReplaced)
{
    const bool tagged = setxattr(photo_.c_str(), "user.xdg.tags", "old", 3, 0) == 0;
    const std::string aside = folder_.File("photo.jpg~");
    const std::string theirs = folder_.File("theirs.jpg");
    const struct
    {
        const char* name;
        std::function<void()> meanwhile;
        ImagingStatus status;
        long entries; // in the folder afterwards
    } cases[] = {
        {"another file put in its place, the original kept aside",
         [&]
         {
             ASSERT_EQ(link(photo_.c_str(), aside.c_str()), 0);
             std::filesystem::rename(theirs, photo_);
         },
         ImagingStatus::TargetReplaced, 2},
        {"a link to another file put in its place",
         [&]
         {
             std::filesystem::rename(photo_, aside);
             std::filesystem::create_symlink(theirs, photo_);
         },
         ImagingStatus::TargetReplaced, 3},
        {"its tags changed", [&] { setxattr(photo_.c_str(), "user.xdg.tags", "new", 3, 0); },
         ImagingStatus::Ok, 2},
    };
    for (const auto& change : cases)
    {
        SCOPED_TRACE(change.name);
        testing::WriteBytes(theirs, {'t', 'h', 'e', 'i', 'r', 's'});
        if (tagged)
            setxattr(theirs.c_str(), "user.xdg.tags", "theirs", 6, 0);
        std::unique_ptr<FileReplacement> replacement;
        ASSERT_EQ(FileReplacement::Begin(photo_, replacement), ImagingStatus::Ok);
        std::fwrite(kNewBytes.data(), 1, kNewBytes.size(), replacement->Stream());
        change.meanwhile();
        EXPECT_EQ(replacement->Commit(), change.status);
        replacement.reset();
        if (change.status == ImagingStatus::Ok)
        {
            EXPECT_EQ(testing::ReadBytes(photo_), kNewBytes);
            if (tagged)
            {
                EXPECT_EQ(Attribute(photo_, "user.xdg.tags"), "new");
            }
        }
        else
        {
            EXPECT_EQ(testing::ReadBytes(photo_), (std::vector<uint8_t>{'t', 'h', 'e', 'i', 'r', 's'}));
            EXPECT_EQ(testing::ReadBytes(aside), (std::vector<uint8_t>{'o', 'l', 'd'}));
            if (tagged)
            {
                EXPECT_EQ(Attribute(photo_, "user.xdg.tags"), "theirs");
            }
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), change.entries)
            << "no new file left";
        // The photo as it was, for the next case.
        std::filesystem::remove(photo_);
        std::filesystem::remove(aside);
        std::filesystem::remove(theirs);
        testing::WriteBytes(photo_, {'o', 'l', 'd'});
        if (tagged)
            setxattr(photo_.c_str(), "user.xdg.tags", "old", 3, 0);
    }
}

} // namespace
} // namespace imaging
