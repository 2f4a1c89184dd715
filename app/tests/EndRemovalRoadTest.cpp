// The real program ended by a stop with many photos open, or with one whose working copy has tens of
// thousands of extents: it ends with 0, and the remover it leaves its copies to removes them and
// their folder, and nothing else in the temporary folder.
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
} // namespace
