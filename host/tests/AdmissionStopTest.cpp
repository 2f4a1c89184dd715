// A stop during the admission of many photos, as a stop signal during a start or a hand-over: it
// is heard inside the walk of a photo's head and between photos, and what was not admitted is
// reported nowhere.
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/tests/HeadFixtures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace
{

// Every admission the host reports.
struct ReportCounter : ImageListObserver
{
    void SetImageCount(int32_t) override {}
    void AddImageName(const std::string&, int32_t, bool) override { ++failures; }
    int failures = 0;
};

class AdmissionStopTest : public HostTest
{
protected:
    // Photos whose heads hold 100,000 segments of 1 KB before the frame header: a walk of each asks
    // its stop at every one of them.
    std::vector<std::string> LargeHeadedPhotos(int count)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
        {
            paths.push_back(scratch_.File("large-head-" + std::to_string(i) + ".jpg"));
            fixtures::WriteJpegWithSegments(paths.back(), {}, fixtures::JpegSegmentsAt::StartOfImage, 0xEF,
                                            100'000, 1024);
        }
        return paths;
    }

    size_t WorkingCopiesLeft() const
    {
        size_t copies = 0;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tmp_))
            copies += entry.is_regular_file();
        return copies;
    }
};

TEST_F(AdmissionStopTest, AStopIsHeardInsideAHeadsWalkAndEndsTheAdmission)
{
    const std::vector<std::string> paths = LargeHeadedPhotos(3);
    ImageHost host(&factory_);
    ReportCounter reports;
    host.SetObserver(&reports);
    constexpr int kAskedBeforeTheStop = 1000;
    int asked = 0;
    host.SetAdmissionStop([&asked] { return ++asked >= kAskedBeforeTheStop; });
    EXPECT_FALSE(host.AddImages(paths));
    EXPECT_TRUE(host.AdmissionStopped());
    EXPECT_EQ(asked, kAskedBeforeTheStop) << "asked again once it had answered";
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_EQ(reports.failures, 0);
    EXPECT_EQ(WorkingCopiesLeft(), 0u);
    // Once stopped, the admission takes nothing more.
    EXPECT_FALSE(host.AddImages({Jpeg("later.jpg")}));
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_EQ(reports.failures, 0);
}

// A missing file after the first photo would be refused without a read that asks the stop: only the
// question between files keeps it from the report that would come later.
TEST_F(AdmissionStopTest, AStopIsHeardBetweenFiles)
{
    std::vector<std::string> paths = LargeHeadedPhotos(2);
    paths.insert(paths.begin() + 1, scratch_.File("missing.jpg"));
    ImageHost host(&factory_);
    ReportCounter reports;
    host.SetObserver(&reports);
    // Answered at the first question once a photo is in.
    host.SetAdmissionStop([&host] { return host.ImageCount() == 1; });
    EXPECT_TRUE(host.AddImages(paths));
    EXPECT_TRUE(host.AdmissionStopped());
    ASSERT_EQ(host.ImageCount(), 1);
    EXPECT_EQ(host.Images().front()->path, paths.front());
    host.ReportPendingFailures();
    EXPECT_EQ(reports.failures, 0);
    EXPECT_EQ(WorkingCopiesLeft(), 1u);
}

// Without a stop the same photos are admitted whole, and a file refused before the stop is
// reported as ever.
TEST_F(AdmissionStopTest, WithoutAStopEveryPhotoIsAdmitted)
{
    std::vector<std::string> paths = LargeHeadedPhotos(2);
    paths.push_back(scratch_.File("missing.jpg"));
    ImageHost host(&factory_);
    ReportCounter reports;
    host.SetObserver(&reports);
    host.SetAdmissionStop([] { return false; });
    EXPECT_TRUE(host.AddImages(paths));
    EXPECT_FALSE(host.AdmissionStopped());
    EXPECT_EQ(host.ImageCount(), 2);
    EXPECT_EQ(reports.failures, 1);
}

} // namespace
