// The user's own photographs on a file system that refuses to keep their owner and group: the
// writer asks about the refusal, not about another user's file, and the answer decides as for any
// loss.
#include <unistd.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "host/tests/WriterTestSupport.h"
#include "platform/imaging/tests/AttributeFaults.h"

namespace
{

using Next = WriterRun::Next;

// Skip leaves the first photograph as it was; Overwrite writes the second, whose other name keeps
// the unedited image.
TEST_F(WriterTest, AnOwnersPhotoWhoseOwnerIsRefusedIsAskedAboutAsARefusal)
{
    const std::vector<std::string> paths = {Jpeg("alone.jpg", 64, 48), Jpeg("linked.jpg", 64, 48)};
    for (const std::string& path : paths)
        if (!fixtures::PutInASecondGroupOfTheUser(path))
            GTEST_SKIP() << "the user has no second group";
    const std::string album = paths[1] + ".album";
    ASSERT_EQ(link(paths[1].c_str(), album.c_str()), 0);
    Open(paths);
    SetBrightPoint(20, 20);
    const std::vector<uint8_t> alone = fixtures::ReadBytes(paths[0]);
    const std::vector<uint8_t> linked = fixtures::ReadBytes(paths[1]);
    const fixtures::OwnerRefusedFault refused;

    std::unique_ptr<WriterRun> run = MakeRun();
    ASSERT_EQ(RunToStop(*run, run->Start()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::OwnerRefused);
    ASSERT_EQ(RunToStop(*run, run->Skip()), Next::WaitForUser);
    EXPECT_EQ(run->GetErrorState(), WriterRun::OwnerRefusedAndLinksNotKept);
    EXPECT_EQ(RunToStop(*run, run->Retry()), Next::Finished);
    EXPECT_EQ(run->GetUnwrittenImages(), std::vector<int32_t>{0});
    EXPECT_EQ(fixtures::ReadBytes(paths[0]), alone);
    EXPECT_NE(fixtures::ReadBytes(paths[1]), linked);
    EXPECT_EQ(fixtures::ReadBytes(album), linked);
}

} // namespace
