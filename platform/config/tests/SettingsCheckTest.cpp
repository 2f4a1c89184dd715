// Settings files as users and broken disks leave them: what the toolkit's parser would stop at or
// complain of is left out and named, what can be read is read, and the file stays as it is.

#include "platform/config/ConfigPaths.h"
#include "platform/config/SettingsConfig.h"
#include "platform/testing/PrivateHome.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>
#include <wx/log.h>

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;

const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

std::string assertions;

void NoteAssertion(const wxString&, int, const wxString&, const wxString& condition, const wxString& message)
{
    assertions += condition.utf8_string() + " " + message.utf8_string() + "\n";
}

// Every log message and assertion of the toolkit while it lives.
class ToolkitComplaints
{
public:
    ToolkitComplaints()
        : buffer_(new wxLogBuffer), previous_(wxLog::SetActiveTarget(buffer_)),
          previousHandler_(wxSetAssertHandler(NoteAssertion))
    {
        assertions.clear();
    }
    ~ToolkitComplaints()
    {
        wxSetAssertHandler(previousHandler_);
        delete wxLog::SetActiveTarget(previous_);
    }
    ToolkitComplaints(const ToolkitComplaints&) = delete;
    ToolkitComplaints& operator=(const ToolkitComplaints&) = delete;

    std::string Text() const { return buffer_->GetBuffer().utf8_string() + assertions; }

private:
    wxLogBuffer* buffer_;
    wxLog* previous_;
    wxAssertHandler_t previousHandler_;
};

bool IsSwitch(std::string_view name)
{
    return name == "showloupe";
}

std::string Contents(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path, std::ios::binary).rdbuf();
    return text.str();
}

class SettingsCheckTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.Ok());
        fs::create_directories(fs::path(SettingsConfigPath()).parent_path());
    }

    void WriteSettings(const std::string& text)
    {
        std::ofstream(SettingsConfigPath(), std::ios::binary) << text;
    }

    testing_support::PrivateHome home;
};

std::string ManyGroups(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "[Group" + std::to_string(i) + "]\nKey=1\n";
    return text;
}

TEST_F(SettingsCheckTest, UnreadableLinesAreNamedAndTheRestIsReadWithoutAToolkitComplaint)
{
    const struct
    {
        const char* name;
        std::string lines; // after readable ones
        const char* reason;
        size_t line = 3;
    } cases[] = {
        {"empty name", "=1", "a setting without a name"},
        {"cut in a group name", "[Grou", "a group name without its ']'"},
        {"cut in a name", "Zoo", "a line without '='"},
        {"text after a group", "[Group] junk", "text after a group name"},
        {"group above the root", "[../Group]", "a group name with '..'"},
        {"group named twice", "[Group]\nA=1\n[Group]\nB=2", "a group named a second time", 5},
        {"setting named twice", "Twice=1\ntwice=2", "a setting named a second time", 4},
        {"fixed name", "!Zoom=3", "a setting whose name starts with '!'"},
        {"lone backslash", "Folder=C:\\", "a value ending in a lone backslash"},
        {"stray quotation mark", "Caption=\"a\"b\"", "a stray quotation mark"},
        {"int overflow", "Zoom=2147483647", "a number out of range"},
        {"long overflow", "Zoom=-99999999999999999999", "a number out of range"},
        {"switch out of range", "ShowLoupe=2", "a switch that is neither 0 nor 1"},
        {"long line", "Caption=" + std::string(20000, 'x'), "a line longer than 16 KiB"},
        {"NUL byte", std::string("Caption=a\0b", 11), "a line holding a NUL byte"},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        const std::string text = "Good=7\r\nLast=8\n" + settingsCase.lines + "\n";
        WriteSettings(text);
        ToolkitComplaints complaints;
        {
            OpenedSettings settings = OpenSettingsConfig(IsSwitch);
            ASSERT_FALSE(settings.faults.empty());
            EXPECT_EQ(settings.faults.front().reason, settingsCase.reason);
            EXPECT_EQ(settings.faults.front().file, SettingsConfigPath());
            EXPECT_EQ(settings.faults.front().line, settingsCase.line);
            EXPECT_FALSE(settings.saved);
            EXPECT_EQ(settings.config->ReadLong("Good", 0), 7);
            EXPECT_EQ(settings.config->ReadLong("Last", 0), 8);
            int zoom = 1;
            settings.config->Read("Zoom", &zoom, 1);
            EXPECT_TRUE(settings.config->ReadBool("ShowLoupe", true));
            settings.config->Write("Written", 1L); // never saved over the user's file
        }
        EXPECT_EQ(complaints.Text(), "");
        EXPECT_EQ(Contents(SettingsConfigPath()), text);
    }
}

TEST_F(SettingsCheckTest, FilesBeyondTheLimitsOrNoFilesAtAllStartFromDefaults)
{
    const struct
    {
        const char* name;
        std::function<void()> make;
        const char* reason;
        size_t line;
    } cases[] = {
        {"5 MB line", [&] { WriteSettings("Caption=" + std::string(5 << 20, 'x') + "\n"); },
         "it is larger than 1024 KiB", 0},
        {"50000 groups", [&] { WriteSettings(ManyGroups(50000)); }, "more than 1000 groups", 2001},
        {"a folder", [] { fs::create_directory(SettingsConfigPath()); }, "it is a folder, not a file", 0},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        settingsCase.make();
        const fs::file_time_type written = fs::last_write_time(SettingsConfigPath());
        ToolkitComplaints complaints;
        {
            OpenedSettings settings = OpenSettingsConfig(IsSwitch);
            ASSERT_FALSE(settings.faults.empty());
            EXPECT_EQ(settings.faults.front().reason, settingsCase.reason);
            EXPECT_EQ(settings.faults.front().line, settingsCase.line);
            EXPECT_FALSE(settings.saved);
            settings.config->Write("Written", 1L);
        }
        EXPECT_EQ(complaints.Text(), "");
        EXPECT_EQ(fs::last_write_time(SettingsConfigPath()), written) << "the user's file is kept";
        fs::remove_all(SettingsConfigPath());
    }
}

TEST_F(SettingsCheckTest, ReadableFilesAreReadAndSavedByTheToolkitItself)
{
    const std::string text = "; a comment\n[Window]\nDialogX=10\nCaption=\"  two spaces\"\n";
    WriteSettings(text);
    ToolkitComplaints complaints;
    {
        OpenedSettings settings = OpenSettingsConfig(IsSwitch);
        EXPECT_TRUE(settings.faults.empty());
        EXPECT_TRUE(settings.saved);
        EXPECT_EQ(settings.config->ReadLong("Window/DialogX", 0), 10);
        EXPECT_EQ(settings.config->Read("Window/Caption", wxString()), "  two spaces");
        settings.config->Write("Written", 1L);
    }
    EXPECT_EQ(complaints.Text(), "");
    EXPECT_NE(Contents(SettingsConfigPath()).find("Written=1"), std::string::npos);
}

// The product key is read at start-up too, by the performance log.
TEST_F(SettingsCheckTest, TheProductKeyIsCheckedAsTheSettingsAre)
{
    const std::string text = "=1\nPerformanceLog=2\n";
    std::ofstream(ProductConfigPath(), std::ios::binary) << text;
    ToolkitComplaints complaints;
    {
        const std::unique_ptr<wxFileConfig> product = OpenProductConfig();
        EXPECT_EQ(product->ReadLong("PerformanceLog", 0), 2);
        product->Write("Written", 1L);
    }
    EXPECT_EQ(complaints.Text(), "");
    EXPECT_EQ(Contents(ProductConfigPath()), text);
}

TEST(SettingsFaultsMessage, NamesTheFirstFewAndCountsTheRest)
{
    std::vector<SettingsFault> faults;
    for (size_t line = 1; line <= 12; ++line)
        faults.push_back({"/home/u/settings.conf", line, "a line without '='"});
    faults.front().line = 0;
    faults.front().reason = "it is a folder, not a file";
    const std::string message = DescribeSettingsFaults(faults);
    EXPECT_EQ(message.substr(0, message.find('\n')), "/home/u/settings.conf: it is a folder, not a file");
    EXPECT_NE(message.find("/home/u/settings.conf, line 10: a line without '='\n"), std::string::npos);
    EXPECT_EQ(message.find("line 11"), std::string::npos);
    EXPECT_NE(message.find("and 2 more\n"), std::string::npos);
}
} // namespace
