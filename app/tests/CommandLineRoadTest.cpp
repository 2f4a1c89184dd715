// The real program started on command lines out of the ordinary, as a user or a file manager may
// give them.
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "app/tests/XDoTool.h"
#include "mainwindow/PerformanceLog.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

class CommandLineRoadTest : public ProgramOnOwnDisplayTest
{
protected:
    // The program started in the photos folder, so that a name given there may begin with "-".
    std::vector<std::string> InPhotos(const std::string& arguments) const
    {
        return {"sh", "-c",
                "cd '" + (home.Root() / "photos").string() + "' && exec " LUMORA_EXECUTABLE " " + arguments};
    }

    static bool PhotoShown()
    {
        return ReadText(PerformanceLogPath()).find("Start Idle") != std::string::npos;
    }

    const fs::path output = home.Root() / "lumora.out";
};

// One argument as long as the system lets a command line have, a name no file can have: its report
// comes as soon as any other, a few lines high with the name shortened so that the reason shows,
// Return closes it and leaves the empty window, and a stop ends the program.
TEST_F(CommandLineRoadTest, AnArgumentOf131000CharactersIsReportedAndTheProgramStillStops)
{
    ChildProcess running({LUMORA_EXECUTABLE, std::string(131000, 'x')}, output);
    std::string box;
    ASSERT_TRUE(WaitUntil([&] { return !(box = VisibleWindowOf(home.Root(), running, "Error")).empty(); },
                          kPatience, BetweenLooks))
        << ReadText(output);
    const wxRect place = PlaceFromGeometry(RunXDoTool(home.Root(), "getwindowgeometry --shell " + box));
    EXPECT_GT(place.height, 0);
    EXPECT_LT(place.height, 1200 / 3) << "the screen is 1200 high";
    // A key may come before the box took the focus: it is pressed again until the box goes.
    EXPECT_TRUE(WaitUntil(
        [&]
        {
            RunXDoTool(home.Root(), "windowfocus --sync " + box + " key Return");
            return VisibleWindowOf(home.Root(), running, "Error").empty();
        },
        kPatience, BetweenLooks));
    EXPECT_FALSE(VisibleWindowOf(home.Root(), running, "Lumora 2").empty()) << "the window stays";
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
}

// "--" ends the options: the toolkit takes it, and the photo after it opens, its working copy made.
TEST_F(CommandLineRoadTest, APhotoAfterTheEndOfOptionsOpens)
{
    ChildProcess running({LUMORA_EXECUTABLE, "--", home.Photo("a.jpg")}, output);
    const auto copyMade = [this]
    {
        for (const auto& entry : fs::directory_iterator(home.Root() / "tmp"))
            if (entry.is_directory() && !fs::is_empty(entry.path()))
                return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(copyMade, kPatience, BetweenLooks)) << ReadText(output);
    ASSERT_TRUE(WaitUntil(PhotoShown, kPatience, BetweenLooks)) << "a.jpg is shown\n" << ReadText(output);
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
}

// GTK keeps "--" when a name after it begins with "-": still no file of that name is reported, by
// this start nor by the window a second start hands its photo to.
TEST_F(CommandLineRoadTest, TheEndOfOptionsIsNoFileForTheFirstStartNorForASecond)
{
    home.Photo("-x.jpg");
    home.Photo("-y.jpg");
    ChildProcess running(InPhotos("-- -x.jpg"), output);
    ASSERT_TRUE(WaitUntil(PhotoShown, kPatience, BetweenLooks)) << ReadText(output);

    const fs::path secondOutput = home.Root() / "second.out";
    ChildProcess second(InPhotos("-- -y.jpg"), secondOutput);
    EXPECT_EQ(second.Wait(kPatience), 0) << ReadText(secondOutput);
    EXPECT_TRUE(WaitUntil([&] { return !VisibleWindowOf(home.Root(), running, "Lumora 2").empty(); },
                          kPatience, BetweenLooks));
    EXPECT_TRUE(VisibleWindowOf(home.Root(), running, "Error").empty()) << ReadText(output);
    kill(running.Pid(), SIGTERM);
    EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
}

// A TMPDIR that cannot take the working copies gives way to the system's temporary folder: the
// photo opens, and the folder made there goes with the program.
TEST_F(CommandLineRoadTest, APhotoOpensWhateverTheTemporaryDirectory)
{
    const std::string photo = home.Photo("a.jpg");
    const fs::path file = home.Root() / "file";
    std::ofstream(file) << "not a folder";
    const auto systemFolders = []
    {
        std::set<fs::path> folders;
        for (const auto& entry : fs::directory_iterator("/tmp"))
            if (entry.path().filename().string().starts_with("lumora-copies-"))
                folders.insert(entry.path());
        return folders;
    };
    const std::set<fs::path> before = systemFolders();
    const struct
    {
        const char* what;
        std::string tmpdir;
    } cases[] = {
        {"a missing folder", (home.Root() / "missing").string()},
        {"a regular file", file.string()},
        {"a relative path to a folder", "."},
    };
    for (const auto& c : cases)
    {
        fs::remove(PerformanceLogPath());
        ChildProcess running({LUMORA_EXECUTABLE, photo}, output, {{"TMPDIR", c.tmpdir}});
        const auto copyMade = [&]
        {
            std::error_code gone;
            for (const fs::path& folder : systemFolders())
                if (!before.contains(folder) && !fs::is_empty(folder, gone) && !gone)
                    return true;
            return false;
        };
        EXPECT_TRUE(WaitUntil(copyMade, kPatience, BetweenLooks)) << c.what << "\n" << ReadText(output);
        EXPECT_TRUE(WaitUntil(PhotoShown, kPatience, BetweenLooks)) << c.what << "\n" << ReadText(output);
        EXPECT_TRUE(VisibleWindowOf(home.Root(), running, "Error").empty()) << c.what;
        kill(running.Pid(), SIGTERM);
        EXPECT_EQ(running.Wait(kPatience), 0) << c.what << "\n" << ReadText(output);
        EXPECT_EQ(systemFolders(), before) << c.what;
    }
}
} // namespace
