// The window's lines in the performance log, switched on in the product's configuration before the
// log is first used (the log is made once per process).
#include <filesystem>
#include <fstream>

#include "cppanels/CPDetailsdisplay.h"
#include "cppanels/RIRHostFilterControlPointArea.h"
#include "mainwindow/PerformanceLog.h"
#include "mainwindow/tests/HostDialogTestSupport.h"
#include "mainwindow/tests/MainWindowTestView.h"
#include "platform/config/ConfigPaths.h"
#include "widgets/controls/Slider.h"

namespace
{
bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The lines as if the worker's idle lines, which come whenever it happens to finish, and their
// delta lines were never written.
std::vector<std::string> LogLines()
{
    std::ifstream file(PerformanceLogPath());
    std::vector<std::string> lines;
    bool dropNextDelta = false;
    for (std::string line; std::getline(file, line);)
    {
        const bool delta = line.rfind("  +", 0) == 0;
        if (EndsWith(line, " ms : Start Idle"))
        {
            dropNextDelta = lines.empty();
            if (!lines.empty() && lines.back().rfind("  +", 0) == 0)
                lines.pop_back();
            continue;
        }
        if (delta && dropNextDelta)
        {
            dropNextDelta = false;
            continue;
        }
        dropNextDelta = false;
        lines.push_back(line);
    }
    return lines;
}

TEST_F(RIRHostDialogTest, TheFileNameIsLoggedOnlyWithAnImageAndZoomAndSlidersAreTimed)
{
    std::filesystem::create_directories(
        std::filesystem::path(platform::config::ProductConfigPath()).parent_path());
    auto product = platform::config::OpenProductConfig();
    product->Write("PerformanceLog", 1L);
    product->Flush();
    ASSERT_EQ(GetPerformanceLog().GetLevel(), 1);

    // No image: the window is built over an empty record.
    store.SetString("SelectedFilter", "qor::Pinx");
    auto empty =
        std::make_unique<FilterRegistry>(host.Record(), &store, qorSize{0, 0}, qorRect{0, 0, 0, 0}, 3);
    ASSERT_EQ(empty->LoadFilters("", true), 0);
    Build(0, empty.get());
    Command(wxEVT_MENU, 1014); // M
    Command(wxEVT_MENU, 1005);
    EXPECT_EQ(LogLines().size(), 1u);
    EXPECT_TRUE(EndsWith(LogLines().back(), " ms : Zoom fit to screen"));
    delete window;
    window = nullptr;
    empty.reset(); // one registry at a time, as in the program: it takes the slider definitions along

    OpenImage();
    Build(1, registry.get());
    Command(wxEVT_MENU, 1014);
    EXPECT_EQ(LogLines().back(), "Filename: scene.jpg");
    TestView(window).GetControlPointArea()->GetDetailsDisplay()->GetSlider(1, false)->SetValue(20, true,
                                                                                               true);
    Command(wxEVT_MENU, 1006);
    const std::vector<std::string> lines = LogLines();
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[2].rfind("  +", 0), 0u); // the delta before the next time-stamped line
    EXPECT_TRUE(EndsWith(lines[3], " slider moved"));
    EXPECT_TRUE(EndsWith(lines[5], " ms : Zoom 100%"));
}
} // namespace
