#include "platform/config/UpdateKey.h"
#include "platform/testing/PrivateHome.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

namespace
{
TEST(StandInCheckerTest, AnswersNoUpdateOverAnEarlierAnswer)
{
    testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    ASSERT_TRUE(platform::config::WriteUpdateKey(1, "https://example.org/"));

    const std::string command =
        std::string("'") + STAND_IN_CHECKER + "' -b 0202 -v 2.000 -r 2090 -l en -h sa";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(platform::config::ReadUpdateAvailable(false), 0);
}
} // namespace
