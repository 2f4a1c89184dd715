#include "platform/config/UpdateKey.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

TEST(StandInCheckerTest, AnswersNoUpdateOverAnEarlierAnswer)
{
    std::string pattern = (fs::temp_directory_path() / "checker-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    setenv("HOME", root.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (root / "state").c_str(), 1);
    ASSERT_TRUE(platform::config::WriteUpdateKey(1, "https://example.org/"));

    const std::string command =
        std::string("'") + STAND_IN_CHECKER + "' -b 0202 -v 2.000 -r 2090 -l en -h sa";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(platform::config::ReadUpdateAvailable(false), 0);
    fs::remove_all(root);
}
} // namespace
