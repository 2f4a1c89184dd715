/*
 * Tests how the settings and state folders follow XDG_CONFIG_HOME, XDG_STATE_HOME and HOME, and
 * that the product key is read with dollar texts kept as written. Each test runs in a fresh folder
 * named after the process id, which is set as HOME for the test and removed afterwards.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

#include "platform/config/ConfigPaths.h"

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;

class ConfigPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("config-paths-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // Setting HOME here makes every fallback path below start from this test's own folder.
        setenv("HOME", folder.c_str(), 1);
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
};

TEST_F(ConfigPathsTest, BaseFoldersComeFromTheEnvironmentOrHome)
{
    struct Case
    {
        const char* value; // null: unset
        std::string expected;
    };
    const std::string home = folder.string();
    // An absolute value is used as it stands; an unset, relative or empty value falls back to
    // HOME's .config folder.
    for (const Case& c : {Case{"/x/config", "/x/config"}, Case{nullptr, home + "/.config"},
                          Case{"relative/config", home + "/.config"}, Case{"", home + "/.config"}})
    {
        if (c.value)
            setenv("XDG_CONFIG_HOME", c.value, 1);
        else
            unsetenv("XDG_CONFIG_HOME");
        EXPECT_EQ(ConfigHome(), c.expected) << (c.value ? c.value : "unset");
    }
    setenv("XDG_STATE_HOME", "/x/state", 1);
    EXPECT_EQ(ProductStateDir(), "/x/state/qor-software/lumora-2");
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(StateHome(), home + "/.local/state");
}

TEST_F(ConfigPathsTest, ProductKeyIsReadWithoutExpandingVariables)
{
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    EXPECT_EQ(ProductConfigPath(), folder.string() + "/qor-software/lumora-2.conf");
    fs::create_directories(folder / "qor-software");
    // InstallDir holds "$HOME", so the expectation below fails if the reader expands environment
    // variables.
    std::ofstream(folder / "qor-software/lumora-2.conf") << "PerformanceLog=2\nInstallDir=/opt/$HOME/x\n";

    auto config = OpenProductConfig();
    EXPECT_EQ(config->ReadLong("PerformanceLog", 0), 2);
    EXPECT_EQ(config->Read("InstallDir", wxString()), "/opt/$HOME/x");
}
} // namespace
