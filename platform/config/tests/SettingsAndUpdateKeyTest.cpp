/*
 * Tests the settings file and the update key inside a private home folder. It checks where each
 * file lives, that dollar texts are stored and read back unexpanded, and when the update key is
 * reset. It also checks that a damaged key reads as no answer and stays untouched until a
 * successful write replaces it. The fixture checks the private home first and keeps its root for
 * building the expected paths.
 */
#include "platform/config/SettingsConfig.h"
#include "platform/config/UpdateKey.h"
#include "platform/config/tests/ToolkitComplaints.h"
#include "platform/testing/PrivateHome.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

    // Reads in text mode; a missing file reads as an empty string.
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
    // No key exists yet, so a reset has nothing to overwrite and must not create the file.
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(ReadUpdateLocation(), "");
    EXPECT_FALSE(fs::exists(UpdateKeyPath())) << "reading a missing key writes nothing";

    ASSERT_TRUE(WriteUpdateKey(1, "https://example.org/update"));
    EXPECT_EQ(UpdateKeyPath(), (root / "state/qor-software/lumora-2/update.conf").string());
    EXPECT_EQ(ReadUpdateAvailable(false), 1);
    // The first reset returns the stored 1 and writes 0 over it, so the next reset reads 0.
    EXPECT_EQ(ReadUpdateAvailable(true), 1);
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(ReadUpdateLocation(), "https://example.org/update");

    // A value that is not a number reads as 0, and the reset then leaves the file byte for byte as
    // it was.
    std::ofstream(UpdateKeyPath()) << "UpdateAvailable=yes\n";
    EXPECT_EQ(ReadUpdateAvailable(true), 0);
    EXPECT_EQ(Contents(UpdateKeyPath()), "UpdateAvailable=yes\n");
}

// ASCII text as UTF-16 with its mark, as some editors save it.
std::string Utf16(const std::string& ascii)
{
    // The mark comes first, then each character followed by a zero byte, so every line of the
    // result holds NUL bytes.
    std::string text = "\xFF\xFE";
    for (const char c : ascii)
        text += std::string{c, '\0'};
    return text;
}

// The key is the checker's, written whole: a damaged one is no answer and stays as it is until
// the next answer replaces it, and a write that cannot replace it says so.
TEST_F(SettingsAndUpdateKeyTest, ADamagedUpdateKeyIsNoAnswerUntilTheNextReplacesIt)
{
    const struct
    {
        const char* name;
        std::string text; // empty for a folder in its place
    } cases[] = {
        {"UTF-16", Utf16("UpdateAvailable=1\n")},
        {"a fault beside the answer", "UpdateAvailable=1\nUpdateLocation=https://example.org/\n=1\n"},
        {"beyond U+10FFFF", "UpdateAvailable=1\nUpdateLocation=\xF4\x90\x80\x80\n"},
        {"a folder", ""},
    };
    for (const auto& keyCase : cases)
    {
        SCOPED_TRACE(keyCase.name);
        fs::create_directories(fs::path(UpdateKeyPath()).parent_path());
        // An empty text puts a folder that is not empty where the key file belongs.
        if (keyCase.text.empty())
            fs::create_directories(fs::path(UpdateKeyPath()) / "inside");
        else
            std::ofstream(UpdateKeyPath(), std::ios::binary) << keyCase.text;
        testing_support::ToolkitComplaints complaints;
        EXPECT_EQ(ReadUpdateAvailable(true), 0);
        EXPECT_EQ(ReadUpdateLocation(), "");
        if (keyCase.text.empty())
            EXPECT_TRUE(fs::is_directory(fs::path(UpdateKeyPath()) / "inside"));
        else
            EXPECT_EQ(Contents(UpdateKeyPath()), keyCase.text);

        // A damaged file is replaced by the write, but a folder that is not empty cannot be
        // renamed over, so only the folder case fails.
        EXPECT_EQ(WriteUpdateKey(1, "https://example.org/new"), !keyCase.text.empty());
        EXPECT_EQ(ReadUpdateAvailable(false), keyCase.text.empty() ? 0 : 1);
        const fs::path folder = fs::path(UpdateKeyPath()).parent_path();
        // Counting the folder's entries shows that neither a failed nor a successful replacement
        // leaves a temporary file behind.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
            << "nothing is left beside the key";
        EXPECT_EQ(complaints.Text(), "");
        // Removes the file or folder, so the next case starts with no key.
        fs::remove_all(UpdateKeyPath());
    }
}
} // namespace
