// The real program ended by a stop with many photos open, or with one whose working copy has tens of
// thousands of extents: it ends with 0, and the remover it leaves its copies to removes them and
// their folder, and nothing else in the temporary folder. So with the copies a stopped remover left,
// which the next start leaves to a remover of its own.
#include "app/tests/PrivateDisplay.h"
#include "app/tests/ProgramOnOwnDisplayTest.h"
#include "app/tests/XDoTool.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "qor/tests/support/ChildProcess.h"
#include "qor/tests/support/WaitUntil.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;

// A start under the sanitizers on a loaded machine takes well over ten seconds.
constexpr std::chrono::seconds kStartUp{60};

class EndRemovalRoadTest : public ProgramOnOwnDisplayTest
{
protected:
    // The working copies made so far, in whatever folder of the temporary one.
    std::size_t WorkingCopies() const
    {
        std::size_t copies = 0;
        std::error_code gone;
        for (const auto& entry : fs::recursive_directory_iterator(home.Root() / "tmp", gone))
            copies += entry.path().filename().string().starts_with("QorSoftLMR");
        return copies;
    }

    const fs::path output = home.Root() / "lumora.out";
};

TEST_F(EndRemovalRoadTest, AStopEndsTheProgramAndItsCopiesGoAfterIt)
{
    const std::string photo = home.Photo("a.jpg");
    const struct
    {
        const char* what;
        std::function<std::vector<std::string>()> photos;
    } cases[] = {
        {"a hundred photos",
         [&]
         {
             std::vector<std::string> photos;
             for (int i = 0; i < 100; ++i)
             {
                 photos.push_back((home.Root() / "photos" / ("p" + std::to_string(i) + ".jpg")).string());
                 fs::copy_file(photo, photos.back(), fs::copy_options::overwrite_existing);
             }
             return photos;
         }},
        {"a photo of 32,768 segments of holes",
         [&]
         {
             const std::string path = (home.Root() / "photos" / "holes.jpg").string();
             imaging::testing::JpegFixture jpeg;
             jpeg.width = 64;
             jpeg.height = 48;
             imaging::testing::WriteJpegWithSegments(
                 path, jpeg, imaging::testing::JpegSegmentsAt::StartOfImage, 0xE9, 32768);
             return std::vector<std::string>{path};
         }},
    };
    const fs::path someone = home.Root() / "tmp" / "someone's.txt";
    std::ofstream(someone) << "kept";
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> command = c.photos();
        const std::size_t photos = command.size();
        command.insert(command.begin(), LUMORA_EXECUTABLE);
        ChildProcess running(command, output);
        EXPECT_TRUE(WaitUntil([&] { return WorkingCopies() == photos || running.ExitCode(); }, kStartUp,
                              BetweenLooks))
            << ReadText(output);
        EXPECT_TRUE(WaitUntil([&]
                              { return VisibleWindowsOf(home.Root(), running, "^Lumora 2$").size() == 1; },
                              kStartUp, BetweenLooks))
            << ReadText(output);
        kill(running.Pid(), SIGTERM);
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
        EXPECT_TRUE(WaitUntil(
            [&] {
                return std::distance(fs::directory_iterator(home.Root() / "tmp"), fs::directory_iterator()) ==
                       1;
            },
            kPatience, BetweenLooks))
            << "the copies and their folder go";
        EXPECT_TRUE(fs::exists(someone)) << "someone else's file stays";
    }
}

// A stopped remover left thousands of copies: the next start leaves them to a remover of its own,
// shows its window and hears a stop, whether it comes once the window shows or while the start
// goes on; the copies and their folder go after it, and nothing else.
TEST_F(EndRemovalRoadTest, AStartLeavesTheCopiesAStoppedRemoverLeftToARemover)
{
    const std::string photo = home.Photo("a.jpg");
    const fs::path left = home.Root() / "tmp" / "lumora-copies-left00";
    const fs::path someone = home.Root() / "tmp" / "someone's.txt";
    std::ofstream(someone) << "kept";
    const struct
    {
        const char* what;
        bool windowFirst;
    } cases[] = {{"a stop once the window shows", true}, {"a stop during the start", false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        fs::create_directory(left);
        fs::permissions(left, fs::perms::owner_all);
        const std::string data(4096, 'x');
        for (int i = 0; i < 4000; ++i)
            std::ofstream(left / ("QorSoftLMR1_" + std::to_string(i) + ".jpg")) << data;
        ChildProcess running({LUMORA_EXECUTABLE, photo}, output);
        if (c.windowFirst)
        {
            EXPECT_TRUE(
                WaitUntil([&] { return VisibleWindowsOf(home.Root(), running, "^Lumora 2$").size() == 1; },
                          kStartUp, BetweenLooks))
                << ReadText(output);
        }
        else
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        kill(running.Pid(), SIGTERM);
        EXPECT_EQ(running.Wait(kPatience), 0) << ReadText(output);
        // A stop before the sweep leaves the folder to the next start.
        if (c.windowFirst)
        {
            EXPECT_TRUE(WaitUntil([&] { return !fs::exists(left); }, kPatience, BetweenLooks))
                << "the copies and their folder go";
        }
        EXPECT_TRUE(fs::exists(someone)) << "someone else's file stays";
    }
}
} // namespace
