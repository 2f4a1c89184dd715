// A stop during the admission of many photos, as a stop signal during a start or a hand-over: it
// is heard inside the walk of a photo's head and between photos, and what was not admitted is
// reported nowhere.
#include "host/ImageHost.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/tests/HeadFixtures.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{

// The files the host reports refused.
struct ReportedFailures : ImageListObserver
{
    void SetImageCount(int32_t) override {}
    void AddImageName(const std::string& path, int32_t, bool) override { paths.push_back(path); }
    std::vector<std::string> paths;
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

// A missing file is refused without a read, so no question inside a read keeps it out: refused
// before the stop, only the stop keeps it from the admission's report; after it, only the question
// between files keeps it from being refused at all. The file whose head the stop cut short is no
// failure either, in the admission's report or in a later one.
TEST_F(AdmissionStopTest, AStopEndsTheAdmissionAndWhatItDidNotAdmitIsReportedNowhere)
{
    LargeHeadedPhotos(3);
    // The first question comes before the first file: the thousandth, inside the first photo's walk.
    const auto insideTheFirstWalk = [](int asked, int32_t) { return asked >= 1000; };
    const auto oncePhotoIsIn = [](int, int32_t admitted) { return admitted == 1; };
    const auto never = [](int, int32_t) { return false; };
    const struct
    {
        const char* what;
        std::vector<std::string> files;
        std::function<bool(int asked, int32_t admitted)> stop;
        int32_t admitted;
        std::vector<std::string> reported;
        // The first file the stop kept from its admission: it and the files after it are no failures.
        size_t stoppedAt;
    } cases[] = {
        {"inside a head's walk",
         {"large-head-0.jpg", "large-head-1.jpg", "large-head-2.jpg"},
         insideTheFirstWalk,
         0,
         {},
         0},
        {"between files", {"large-head-0.jpg", "missing.jpg", "large-head-1.jpg"}, oncePhotoIsIn, 1, {}, 1},
        // No question between files follows: the admission ends as one that was not stopped would.
        {"inside the last file's walk, after a refusal",
         {"missing.jpg", "large-head-0.jpg"},
         insideTheFirstWalk,
         0,
         {},
         1},
        {"never", {"large-head-0.jpg", "large-head-1.jpg", "missing.jpg"}, never, 2, {"missing.jpg"}, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> paths;
        for (const std::string& name : c.files)
            paths.push_back(scratch_.File(name));
        std::vector<std::string> reported;
        for (const std::string& name : c.reported)
            reported.push_back(scratch_.File(name));
        const bool stops = c.stoppedAt < paths.size();

        ImageHost host(&factory_);
        ReportedFailures reports;
        host.SetObserver(&reports);
        int asked = 0;
        bool askedOnceStopped = false;
        bool stopped = false;
        host.SetAdmissionStop(
            [&]
            {
                askedOnceStopped = askedOnceStopped || stopped;
                ++asked;
                stopped = c.stop(asked, host.ImageCount());
                return stopped;
            });
        EXPECT_EQ(host.AddImages(paths), c.admitted > 0);
        EXPECT_EQ(host.AdmissionStopped(), stops);
        EXPECT_FALSE(askedOnceStopped) << "asked again once it had answered";
        ASSERT_EQ(host.ImageCount(), c.admitted);
        for (int32_t i = 0; i < c.admitted; ++i)
            EXPECT_EQ(host.Images()[i]->path, paths[i]);
        EXPECT_EQ(WorkingCopiesLeft(), size_t(c.admitted));
        EXPECT_EQ(reports.paths, reported) << "reported by the admission";

        host.ReportPendingFailures();
        for (size_t i = c.stoppedAt; i < paths.size(); ++i)
            EXPECT_EQ(std::ranges::count(reports.paths, paths[i]), 0) << paths[i] << " reported later";
        // Once stopped, the admission takes nothing more.
        EXPECT_EQ(host.AddImages({Jpeg("later.jpg")}), !stops);
        EXPECT_EQ(host.ImageCount(), c.admitted + (stops ? 0 : 1));
    }
}

} // namespace
