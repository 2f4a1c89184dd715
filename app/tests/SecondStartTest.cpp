#include "app/SecondStart.h"
#include "platform/instance/SingleInstance.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/WaitUntil.h"

#include <gtest/gtest.h>
#include <wx/init.h>
#include <wx/utils.h>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

// A first instance (the hand-over tests' server) that takes paths, or refuses them as while it
// writes its images.
class SecondStartTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        root = home.Root();
    }
    void TearDown() override
    {
        if (server > 0)
        {
            kill(server, SIGTERM);
            waitpid(server, nullptr, 0);
        }
    }

    testing_support::PrivateHome home;
    fs::path root;
    pid_t server = 0;
};

TEST_P(SecondStartTest, ExitsZeroOnlyWhenEveryPathWasTaken)
{
    const bool refusing = GetParam();
    std::vector<std::string> args{HANDOVER_TEST_SERVER, (root / "taken.log").string()};
    if (refusing)
        args.push_back("refuse");
    std::vector<char*> argv;
    for (auto& arg : args)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    ASSERT_EQ(posix_spawn(&server, argv[0], nullptr, nullptr, argv.data(), environ), 0);

    const std::string present = (root / "home" / "b.jpg").string();
    std::ofstream(present) << "image";
    const std::string missing = (root / "home" / "missing.jpg").string();
    const fs::path socket =
        root / "runtime" / "lumora" / ("Lumora-" + wxGetUserId().utf8_string() + ".socket");
    ASSERT_TRUE(WaitUntil([&socket] { return fs::exists(socket); }));
    instance::SingleInstance second;
    ASSERT_FALSE(second.IsFirst());

    std::ostringstream err;
    EXPECT_EQ(HandOverToRunningInstance(second.SocketPath(), {present}, err), refusing ? 1 : 0);
    EXPECT_EQ(err.str(), refusing ? "lumora: the running instance did not take:\n  " + present + "\n" : "");

    err.str("");
    EXPECT_EQ(HandOverToRunningInstance(second.SocketPath(), {present, missing}, err), 1);
    EXPECT_NE(err.str().find("  " + missing + "\n"), std::string::npos) << err.str();
}

INSTANTIATE_TEST_SUITE_P(FirstInstance, SecondStartTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Refusing" : "Taking"; });
} // namespace
