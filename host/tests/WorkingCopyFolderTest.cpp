#include "host/WorkingCopyFolder.h"
#include "host/tests/HostTestFiles.h"
#include "platform/testing/SmallFileSystem.h"
#include "qor/tests/support/WaitUntil.h"

#include <atomic>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iostream>
#include <memory>
#include <sys/mount.h>
#include <unistd.h>

namespace fs = std::filesystem;

// A start removes the folders of killed runs, and nothing it cannot prove is one.
TEST_F(HostTest, AStartRemovesOnlyTheWorkingCopyFoldersOfRunsThatAreGone)
{
    const fs::path tmp = tmp_;
    const fs::path elsewhere = scratch_.File("elsewhere");
    auto folder = [&](const std::string& name, fs::perms mode = fs::perms::owner_all)
    {
        fs::create_directory(tmp / name);
        std::ofstream(tmp / name / "QorSoftLMR4242_0.jpg") << "copy";
        fs::permissions(tmp / name, mode);
        return true;
    };
    WorkingCopyFolder live;
    ASSERT_FALSE(live.Path().empty());
    std::ofstream(fs::path(live.Path()) / "QorSoftLMR1_0.jpg") << "copy";

    const struct
    {
        std::string name;
        std::function<bool()> make;
        bool removed;
    } cases[] = {
        {"lumora-copies-abc123", [&] { return folder("lumora-copies-abc123"); }, true},
        {"lumora-copies-empty0",
         [&]
         {
             fs::create_directory(tmp / "lumora-copies-empty0");
             fs::permissions(tmp / "lumora-copies-empty0", fs::perms::owner_all);
             return true;
         },
         true},
        {fs::path(live.Path()).filename().string(), [] { return true; }, false},
        {"lumora-copies-open00",
         [&] { return folder("lumora-copies-open00", fs::perms::owner_all | fs::perms::group_exec); }, false},
        {"lumora-copies-notes0",
         [&]
         {
             folder("lumora-copies-notes0");
             return static_cast<bool>(std::ofstream(tmp / "lumora-copies-notes0" / "notes.txt") << "mine");
         },
         false},
        {"lumora-copies-nested",
         [&]
         {
             fs::create_directories(tmp / "lumora-copies-nested" / "QorSoftLMR1_1");
             return folder("lumora-copies-nested");
         },
         false},
        {"lumora-copies-link00",
         [&]
         {
             fs::create_directory(elsewhere);
             fs::permissions(elsewhere, fs::perms::owner_all);
             fs::create_directory_symlink(elsewhere, tmp / "lumora-copies-link00");
             return true;
         },
         false},
        {"lumora-copies-others",
         [&]
         {
             return folder("lumora-copies-others") &&
                    chown((tmp / "lumora-copies-others").c_str(), 65534, 65534) == 0;
         },
         false},
        {"lumora-copies-longer0", [&] { return folder("lumora-copies-longer0"); }, false},
        {"lumora-abc123", [&] { return folder("lumora-abc123"); }, false},
    };
    std::vector<bool> made;
    for (const auto& c : cases)
        made.push_back(c.make());
    RemoveAbandonedWorkingCopyFolders();
    for (std::size_t i = 0; i < std::size(cases); ++i)
    {
        if (!made[i])
        {
            std::cout << "skipped (needs privileges): " << cases[i].name << "\n";
            continue;
        }
        const fs::path path = tmp / cases[i].name;
        EXPECT_EQ(!fs::exists(fs::symlink_status(path)), cases[i].removed) << cases[i].name;
        if (!cases[i].removed && fs::is_directory(fs::symlink_status(path)))
        {
            EXPECT_FALSE(fs::is_empty(path)) << cases[i].name;
        }
    }
    EXPECT_TRUE(fs::exists(elsewhere));
}

// A TMPDIR that cannot take the working copies gives way to the system's temporary folder, rather
// than refusing every photo.
TEST_F(HostTest, AnUnusableTemporaryDirectoryGivesWayToTheSystemsOwn)
{
    const std::string file = scratch_.File("file");
    std::ofstream(file) << "not a folder";
    const struct
    {
        const char* what;
        std::string tmpdir;
        std::string parent;
    } cases[] = {
        {"a folder of the user's", tmp_, tmp_},
        {"a missing folder", scratch_.File("missing"), "/tmp"},
        {"a regular file", file, "/tmp"},
        {"a relative path to a folder", ".", "/tmp"},
        {"empty", "", "/tmp"},
    };
    for (const auto& c : cases)
    {
        ::setenv("TMPDIR", c.tmpdir.c_str(), 1);
        EXPECT_EQ(WorkingCopyParent(), c.parent) << c.what;
    }

    // Even root may not write on a read-only file system.
    const std::string readOnly = scratch_.File("read-only");
    fs::create_directory(readOnly);
    const int result = testing_support::RunOnSmallFileSystem(
        readOnly, "1m",
        [&]
        {
            if (::mount(nullptr, readOnly.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                return testing_support::kNoSmallFileSystem;
            ::setenv("TMPDIR", readOnly.c_str(), 1);
            return WorkingCopyParent() == "/tmp" ? 0 : 1;
        });
    if (result == testing_support::kNoSmallFileSystem)
        GTEST_SKIP() << "no read-only file system can be mounted here";
    EXPECT_EQ(result, 0) << "a read-only folder";
}

extern "C" int __real_unlink(const char* path);

namespace
{
std::atomic<uint64_t> unlinks{0};
} // namespace

// Counts this process's removals of files, the working copies' among them.
extern "C" int __wrap_unlink(const char* path)
{
    ++unlinks;
    return __real_unlink(path);
}

// A host's end removes its working copies: a few itself, more in a process of their own, with the
// folder once they are gone, so that the end does not wait for their blocks to be freed.
TEST_F(HostTest, AHostOfManyImagesLeavesTheRemovalOfItsCopiesToAProcessOfTheirOwn)
{
    const std::string photo = Jpeg("photo.jpg");
    for (const std::size_t images :
         {WorkingCopyFolder::kCopiesRemovedHere, WorkingCopyFolder::kCopiesRemovedHere + 1})
    {
        SCOPED_TRACE(std::to_string(images) + " images");
        auto host = std::make_unique<ImageHost>(&factory_);
        for (std::size_t i = 0; i < images; ++i)
            ASSERT_EQ(host->AddImageFile(photo), ImageLoadOk);
        const fs::path folder = WorkingFolder(*host);
        // Copies that hold their photo's blocks, as those of images shown do.
        for (const auto& entry : fs::directory_iterator(folder))
            fs::copy_file(photo, entry.path(), fs::copy_options::overwrite_existing);
        const uint64_t before = unlinks;
        host.reset();
        const uint64_t removedHere = unlinks - before;
        EXPECT_EQ(removedHere, images > WorkingCopyFolder::kCopiesRemovedHere ? 0u : images);
        EXPECT_TRUE(WaitUntil([&] { return !fs::exists(folder); })) << "the copies and their folder go";
    }
}
