// The remover run by hand on folders it must leave alone: it removes nothing unless the folder it
// holds is this user's alone and its path still names that very folder.
#include "platform/imaging/tests/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

// The remover's exit code, given `held` as its descriptor 3 and `named` as its argument.
int RunRemover(const fs::path& held, const fs::path& named)
{
    const int folder = ::open(held.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    EXPECT_GE(folder, 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, folder, 3);
    std::string program = LUMORA_REMOVER;
    std::string argument = named.string();
    char* const arguments[] = {program.data(), argument.data(), nullptr};
    char* const environment[] = {nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    ::close(folder);
    EXPECT_EQ(spawned, 0);
    int status = 0;
    EXPECT_EQ(::waitpid(pid, &status, 0), pid);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(RemoverRefusalTest, ItRemovesOnlyFromAPrivateFolderItsPathStillNames)
{
    const imaging::testing::ScratchFolder scratch;
    const struct
    {
        const char* what;
        fs::perms mode;      // of the folder it holds
        bool namedElsewhere; // its argument names another private folder, on the same device
        bool removes;
    } cases[] = {
        {"its own private folder", fs::perms::owner_all, false, true},
        {"a folder others may enter", fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec,
         false, false},
        {"a path that names another folder", fs::perms::owner_all, true, false},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const fs::path held = scratch.Path() / ("lumora-copies-held" + std::to_string(round));
        const fs::path other = scratch.Path() / ("lumora-copies-other" + std::to_string(round++));
        fs::create_directory(held);
        fs::create_directory(other);
        fs::permissions(held, c.mode);
        fs::permissions(other, fs::perms::owner_all);
        std::ofstream(held / "QorSoftLMR1_0.jpg") << "copy";

        EXPECT_EQ(RunRemover(held, c.namedElsewhere ? other : held), c.removes ? 0 : 1);
        EXPECT_EQ(fs::exists(held / "QorSoftLMR1_0.jpg"), !c.removes);
        EXPECT_EQ(fs::exists(held), !c.removes);
        EXPECT_TRUE(fs::exists(other)) << "a folder it was only named";
    }
}

} // namespace
