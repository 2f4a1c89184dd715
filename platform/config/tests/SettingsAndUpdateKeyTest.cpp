#include "platform/config/SettingsConfig.h"
#include "platform/config/UpdateKey.h"
#include "platform/testing/PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;

class SettingsAndUpdateKeyTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        root = home.Root();
    }

    static std::string Contents(const std::string& path)
    {
        std::ostringstream text;
        text << std::ifstream(path).rdbuf();
        return text.str();
    }

    testing_support::PrivateHome home;
    fs::path root;
};

TEST_F(SettingsAndUpdateKeyTest, SettingsKeepDollarTextsAndLiveInTheUserFolder)
{
    EXPECT_EQ(SettingsConfigPath(), (root / "config/qor-software/lumora2-standalone.conf").string());
    {
        auto settings = OpenSettingsConfig().config;
        settings->Write("Folder", "$HOME/x");
    }
    auto settings = OpenSettingsConfig().config;
    EXPECT_EQ(settings->Read("Folder", wxString()), "$HOME/x");
    EXPECT_NE(Contents(SettingsConfigPath()).find("$HOME/x"), std::string::npos);
}

TEST_F(SettingsAndUpdateKeyTest, UpdateKeyIsReadAndResetOnlyWhereItHoldsANumber)
{
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(ReadUpdateLocation(), "");
    EXPECT_FALSE(fs::exists(UpdateKeyPath())) << "reading a missing key writes nothing";

    ASSERT_TRUE(WriteUpdateKey(1, "https://example.org/update"));
    EXPECT_EQ(UpdateKeyPath(), (root / "state/qor-software/lumora-2/update.conf").string());
    EXPECT_EQ(ReadUpdateAvailable(false), 1);
    EXPECT_EQ(ReadUpdateAvailable(true), 1);
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(ReadUpdateLocation(), "https://example.org/update");

    std::ofstream(UpdateKeyPath()) << "UpdateAvailable=yes\n";
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(Contents(UpdateKeyPath()), "UpdateAvailable=yes\n");
}
} // namespace
