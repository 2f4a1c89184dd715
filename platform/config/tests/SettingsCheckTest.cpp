// Settings files as users and broken disks leave them: what the toolkit's parser would stop at or
// complain of is left out and named, what can be read is read, and the file stays as it is.

#include "platform/config/CheckedConfig.h"
#include "platform/config/ConfigPaths.h"
#include "platform/config/SettingsConfig.h"
#include "platform/config/SwitchSettings.h"
#include "platform/config/tests/ToolkitComplaints.h"
#include "platform/testing/PrivateHome.h"

#include <clocale>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <wx/fileconf.h>

namespace
{
namespace fs = std::filesystem;
using namespace platform::config;
using testing_support::ToolkitComplaints;

// Registers the toolkit's test environment once, globally, for every test of this file.
const auto* const toolkit = ::testing::AddGlobalTestEnvironment(new testing_support::ToolkitEnvironment);

// Binary mode, so comparisons are with the exact bytes on disk, CR and NUL bytes included.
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
        // The folder is made in advance because the stream in WriteSettings creates the file but
        // not its folders.
        fs::create_directories(fs::path(SettingsConfigPath()).parent_path());
    }

    void WriteSettings(const std::string& text)
    {
        // Truncates and overwrites the whole file with exactly the bytes given.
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

std::string ManySettings(size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += "Key" + std::to_string(i) + "=1\n";
    return text;
}

// The locale of a desktop session while it lives.
class Utf8Locale
{
public:
    // The current locale's name is copied into a string before switching, because the pointer
    // setlocale returns may be overwritten by the next call.
    Utf8Locale() : previous_(std::setlocale(LC_ALL, nullptr)) { std::setlocale(LC_ALL, "C.UTF-8"); }
    ~Utf8Locale() { std::setlocale(LC_ALL, previous_.c_str()); }
    // Not copyable, so the saved locale is restored only once.
    Utf8Locale(const Utf8Locale&) = delete;
    Utf8Locale& operator=(const Utf8Locale&) = delete;

private:
    std::string previous_;
};

TEST_F(SettingsCheckTest, UnreadableLinesAreNamedAndTheRestIsReadWithoutAToolkitComplaint)
{
    const struct
    {
        const char* name;
        std::string lines; // after readable ones
        const char* reason;
        // Defaults to 3 because two readable lines come before the case's lines; a case that
        // repeats a name gives the line of its second occurrence instead.
        size_t line = 3;
        // In a desktop session's locale the toolkit folds the case of names beyond ASCII and skips
        // white space such as U+3000.
        bool utf8Locale = false;
    } cases[] = {
        {"empty name", "=1", "a setting without a name"},
        {"cut in a group name", "[Grou", "a group name without its ']'"},
        {"cut in a name", "Zoo", "a line without '='"},
        {"text after a group", "[Group] junk", "text after a group name"},
        {"group above the root", "[../Group]", "a group name with '..'"},
        {"dots that the toolkit joins into '..'", "[Group/./.]", "a group name with '..'"},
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
        {"Latin-1 text", "Caption=Caf\xE9", "a line that is not UTF-8 text"},
        {"overlong form", "Caption=\xC0\x80", "a line that is not UTF-8 text"},
        {"beyond U+10FFFF", "Caption=\xF4\x90\x80\x80", "a line that is not UTF-8 text"},
        {"unreadable group name", "[Caf\xE9]\nShowLoupe=0", "a line that is not UTF-8 text"},
        {"escape at the end after a fault", "=1\nFolder=C:\\Photos\\ ", "a setting without a name"},
        {"dropped escape after a switch's number", "ShowLoupe=2\\q", "a switch that is neither 0 nor 1"},
        {"name in both cases", "Caf\xC3\xA9=1\nCAF\xC3\x89=2", "a setting named a second time", 4, true},
        {"group in both cases", "[Caf\xC3\xA9]\nA=1\n[CAF\xC3\x89]\nB=1", "a group named a second time", 5,
         true},
        {"wide space before a name", "\xE3\x80\x80ShowLoupe=2", "a switch that is neither 0 nor 1", 3, true},
        {"wide space before a number",
         "ShowLoupe=\xE3\x80\x80"
         "2",
         "a switch that is neither 0 nor 1", 3, true},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        // The UTF-8 locale is set only for cases that ask for it, and it is restored when the
        // optional is destroyed at the end of each pass.
        std::optional<Utf8Locale> locale;
        if (settingsCase.utf8Locale)
            locale.emplace();
        // The first readable line ends in CR LF, so the check must also keep a CR untouched in a
        // file it refuses to save.
        const std::string text = "Good=7\r\nLast=8\n" + settingsCase.lines + "\n";
        WriteSettings(text);
        // Collects anything the toolkit logs or asserts while the settings are open; it must stay
        // empty.
        ToolkitComplaints complaints;
        {
            // Passing the switch names lets the check flag a switch that is neither 0 nor 1, such
            // as ShowLoupe=2.
            OpenedSettings settings = OpenSettingsConfig(IsSwitchSetting);
            ASSERT_FALSE(settings.faults.empty());
            // Only the first fault is compared; in the "escape at the end after a fault" case,
            // this shows that the nameless setting is named before the line after it.
            EXPECT_EQ(settings.faults.front().reason, settingsCase.reason);
            EXPECT_EQ(settings.faults.front().file, SettingsConfigPath());
            EXPECT_EQ(settings.faults.front().line, settingsCase.line);
            // A file with faults is not saved, which keeps its bytes exactly as written.
            EXPECT_FALSE(settings.saved);
            EXPECT_EQ(settings.config->ReadLong("Good", 0), 7);
            EXPECT_EQ(settings.config->ReadLong("Last", 0), 8);
            // Zoom's value is not asserted: the point is that reading it draws no complaint, even
            // where the case's Zoom line was left out as a fault.
            int zoom = 1;
            settings.config->Read("Zoom", &zoom, 1);
            // No case leaves a readable ShowLoupe at the root, so the default true comes back.
            EXPECT_TRUE(settings.config->ReadBool("ShowLoupe", true));
            settings.config->Write("Written", 1L); // never saved over the user's file
        }
        EXPECT_EQ(complaints.Text(), "");
        // The whole file must match what was written, including the CR and the fault lines.
        EXPECT_EQ(Contents(SettingsConfigPath()), text);
    }
}

TEST_F(SettingsCheckTest, FilesBeyondTheLimitsOrNoFilesAtAllStartFromDefaults)
{
    const struct
    {
        const char* name;
        // Creates, for each case, the oversized file or the folder that stands in the settings
        // file's place.
        std::function<void()> make;
        const char* reason;
        // 0 when the fault concerns the file as a whole rather than one of its lines.
        size_t line;
    } cases[] = {
        {"5 MB line", [&] { WriteSettings("Caption=" + std::string(5 << 20, 'x') + "\n"); },
         "it is larger than 1024 KiB", 0},
        {"50000 groups", [&] { WriteSettings(ManyGroups(50000)); }, "more than 1000 groups", 2001},
        {"20001 settings", [&] { WriteSettings(ManySettings(20001)); }, "more than 20000 settings", 20001},
        {"a folder", [] { fs::create_directory(SettingsConfigPath()); }, "it is a folder, not a file", 0},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        settingsCase.make();
        // The modification time is taken before opening, so any write-back, even of identical
        // bytes, would change it.
        const fs::file_time_type written = fs::last_write_time(SettingsConfigPath());
        ToolkitComplaints complaints;
        {
            OpenedSettings settings = OpenSettingsConfig(IsSwitchSetting);
            ASSERT_FALSE(settings.faults.empty());
            EXPECT_EQ(settings.faults.front().reason, settingsCase.reason);
            EXPECT_EQ(settings.faults.front().line, settingsCase.line);
            // A file refused as a whole is not saved either, so defaults are used without
            // replacing the user's file.
            EXPECT_FALSE(settings.saved);
            settings.config->Write("Written", 1L);
        }
        EXPECT_EQ(complaints.Text(), "");
        EXPECT_EQ(fs::last_write_time(SettingsConfigPath()), written) << "the user's file is kept";
        // remove_all deletes either the file or the folder, so the next case starts with neither.
        fs::remove_all(SettingsConfigPath());
    }
}

// An editor may put a byte-order mark before the text; the toolkit would take one of UTF-16 for
// that encoding, refuse every line and save the file in it.
TEST_F(SettingsCheckTest, AByteOrderMarkIsNamedAndTheTextAfterItRead)
{
    const struct
    {
        const char* name;
        std::string text;
        const char* secondReason; // after the mark's
    } cases[] = {
        {"UTF-16", "\xFF\xFEShowLoupe=0\n", nullptr},
        {"UTF-16, big-endian", "\xFE\xFFShowLoupe=0\n", nullptr},
        {"UTF-8", "\xEF\xBB\xBFShowLoupe=0\n", nullptr},
        {"UTF-16 before '='", "\xFE\xFF=\nShowLoupe=0\n", "a setting without a name"},
        {"UTF-16 text",
         std::string("\xFF\xFE"
                     "S\0=\0"
                     "0\0"
                     "\n"
                     "ShowLoupe=0\n",
                     21),
         "a line holding a NUL byte"},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        WriteSettings(settingsCase.text);
        ToolkitComplaints complaints;
        {
            OpenedSettings settings = OpenSettingsConfig(IsSwitchSetting);
            // Every case reports the mark first; the last two report one more fault for the text
            // behind it.
            ASSERT_EQ(settings.faults.size(), settingsCase.secondReason ? 2u : 1u);
            EXPECT_EQ(settings.faults[0].reason, "a byte-order mark at its start");
            EXPECT_EQ(settings.faults[0].line, 1u);
            if (settingsCase.secondReason)
            {
                EXPECT_EQ(settings.faults[1].reason, settingsCase.secondReason);
            }
            EXPECT_FALSE(settings.saved);
            // ShowLoupe=0 on a line after the mark still reads as false, so only the faulty lines
            // are left out, not the whole file.
            EXPECT_FALSE(settings.config->ReadBool("ShowLoupe", true));
            // Writing makes the toolkit want to save on destruction; the unchanged file compared
            // after the block shows that no save happened.
            settings.config->Write("ShowLoupe", true);
        }
        EXPECT_EQ(complaints.Text(), "");
        EXPECT_EQ(Contents(SettingsConfigPath()), settingsCase.text);
    }
}

TEST_F(SettingsCheckTest, ReadableFilesAreReadAndSavedByTheToolkitItself)
{
    // A comment, a group and a quoted value with leading spaces: forms the toolkit reads on its
    // own without a fault.
    const std::string text = "; a comment\n[Window]\nDialogX=10\nCaption=\"  two spaces\"\n";
    WriteSettings(text);
    ToolkitComplaints complaints;
    {
        OpenedSettings settings = OpenSettingsConfig(IsSwitchSetting);
        EXPECT_TRUE(settings.faults.empty());
        // Without faults, saved is true and the toolkit itself writes the file back when the
        // config is destroyed.
        EXPECT_TRUE(settings.saved);
        EXPECT_EQ(settings.config->ReadLong("Window/DialogX", 0), 10);
        // The quotation marks keep the two leading spaces, which the toolkit would otherwise strip
        // from a value.
        EXPECT_EQ(settings.config->Read("Window/Caption", wxString()), "  two spaces");
        settings.config->Write("Written", 1L);
    }
    EXPECT_EQ(complaints.Text(), "");
    // The new setting appears in the file, so the toolkit saved it when the config went out of
    // scope.
    EXPECT_NE(Contents(SettingsConfigPath()).find("Written=1"), std::string::npos);
}

// The machine-wide file lies beneath the user's and is never written: one with a fault is left out
// whole, and a setting it fixes cannot be changed by the user's file.
TEST_F(SettingsCheckTest, AMachineWideFileIsLeftOutWithAFaultAndKeepsWhatItFixes)
{
    // The machine-wide file is kept inside the private home, so each case can overwrite it.
    const std::string machineWide = (home.Root() / "lumora2-standalone.conf").string();
    const struct
    {
        const char* name;
        std::string machineWideText;
        std::string userText;
        // Empty when the case expects no fault at all.
        std::optional<SettingsFault> fault;
        // The values expected to be read. A faulty machine-wide file is left out whole, so Zoom
        // and ShowLoupe fall back to the defaults 1 and true. When the machine-wide file fixes
        // ShowLoupe at 0 with '!', the user's SHOWLOUPE=1 is refused in any case, while the user's
        // Zoom=3 still overrides the machine-wide 5.
        long zoom;
        bool loupe;
    } cases[] = {
        {"readable", "Zoom=5\n!ShowLoupe=0\n", "Good=7\n", std::nullopt, 5, false},
        {"with a fault", "Zoom=5\n=1\n!ShowLoupe=0\n", "Good=7\n",
         SettingsFault{machineWide, 2, "a setting without a name"}, 1, true},
        {"fixing a setting of the user's", "Zoom=5\n!ShowLoupe=0\n", "Good=7\nSHOWLOUPE=1\nZoom=3\n",
         SettingsFault{SettingsConfigPath(), 2, "a setting fixed by the machine-wide settings"}, 3, false},
    };
    for (const auto& settingsCase : cases)
    {
        SCOPED_TRACE(settingsCase.name);
        // Only a fault of the user's own file keeps it from being saved.
        const bool usersFault = settingsCase.fault && settingsCase.fault->file != machineWide;
        std::ofstream(machineWide, std::ios::binary) << settingsCase.machineWideText;
        WriteSettings(settingsCase.userText);
        ToolkitComplaints complaints;
        {
            // Opened directly, so the machine-wide file can be given to lie beneath the user's
            // file.
            OpenedSettings settings =
                OpenCheckedConfig(SettingsConfigPath(), machineWide, IsSwitchSetting, {});
            ASSERT_EQ(settings.faults.size(), settingsCase.fault ? 1u : 0u);
            if (settingsCase.fault)
            {
                EXPECT_EQ(settings.faults[0].file, settingsCase.fault->file);
                EXPECT_EQ(settings.faults[0].line, settingsCase.fault->line);
                EXPECT_EQ(settings.faults[0].reason, settingsCase.fault->reason);
            }
            // A fault in the machine-wide file does not stop the user's file from being saved;
            // only a fault in the user's own file does.
            EXPECT_EQ(settings.saved, !usersFault);
            EXPECT_EQ(settings.config->ReadLong("Good", 0), 7);
            EXPECT_EQ(settings.config->ReadLong("Zoom", 1), settingsCase.zoom);
            EXPECT_EQ(settings.config->ReadBool("ShowLoupe", true), settingsCase.loupe);
            settings.config->Write("Written", 1L);
        }
        EXPECT_EQ(complaints.Text(), "");
        // The machine-wide file is read but never written, in every case.
        EXPECT_EQ(Contents(machineWide), settingsCase.machineWideText);
        if (usersFault)
            EXPECT_EQ(Contents(SettingsConfigPath()), settingsCase.userText);
        else
            EXPECT_NE(Contents(SettingsConfigPath()).find("Written=1"), std::string::npos);
    }
}

// The product key is read at start-up too, by the performance log.
TEST_F(SettingsCheckTest, TheProductKeyIsCheckedAsTheSettingsAre)
{
    // The nameless first line is a fault, yet PerformanceLog on the next line is still read.
    const std::string text = "=1\nPerformanceLog=2\n";
    std::ofstream(ProductConfigPath(), std::ios::binary) << text;
    ToolkitComplaints complaints;
    {
        const std::unique_ptr<wxFileConfig> product = OpenProductConfig();
        EXPECT_EQ(product->ReadLong("PerformanceLog", 0), 2);
        // This write must not reach the file, since the product key has a fault; the comparison
        // after the block checks that the text is unchanged.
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
