// The program a user starts, in front of a stand-in window program that tells what it was given.
#include "app/HeldStops.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/ChildProcess.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

std::string ReadText(const fs::path& path)
{
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

// The window program's libraries load with the stops held back, and it learns which to let
// through; the arguments reach it as they were given.
TEST(StartHoldingStopsTest, TheWindowProgramStartsWithTheStopsHeldBackAndNamed)
{
    const testing_support::PrivateHome home;
    ASSERT_TRUE(home.Ok());
    const fs::path start = home.Root() / "lumora";
    fs::copy_file(LUMORA_EXECUTABLE, start);
    const fs::path window = home.Root() / "lumora-window";
    // Tells its mask and environment as it starts, then names the arguments it cannot open: no shell,
    // which would clear the mask first.
    std::ofstream(window) << "#!/usr/bin/env -S cat /proc/self/status /proc/self/environ\n";
    fs::permissions(window, fs::perms::owner_all);

    const fs::path output = home.Root() / "told.txt";
    ChildProcess started({start.string(), "a.jpg", "b c.jpg"}, output);
    ASSERT_TRUE(started.Wait(kPatience)) << ReadText(output);
    const std::string told = ReadText(output);
    unsigned long long blocked = 0;
    std::istringstream(told.substr(told.find("SigBlk:") + 7)) >> std::hex >> blocked;
    unsigned held = 0;
    for (const int signal : kStopSignals)
    {
        EXPECT_NE(blocked >> (signal - 1) & 1, 0u) << told;
        held |= 1u << signal;
    }
    EXPECT_NE(told.find(std::string(kHeldStopsVariable) + "=" + std::to_string(held) + '\0'),
              std::string::npos)
        << told;
    for (const char* argument : {"a.jpg:", "'b c.jpg':"})
        EXPECT_NE(told.find(argument), std::string::npos) << told;
}
} // namespace
