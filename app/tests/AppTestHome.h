#pragma once

// A private home as the program's tests need it: the performance log on, the update check not due
// today, and 640 x 480 photographs with a camera's EXIF, or slow ones, written on demand.
#include "mainwindow/UpdateSchedule.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "platform/testing/PrivateHome.h"
#include "qor/tests/support/WaitUntil.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

class AppTestHome : public testing_support::PrivateHome
{
public:
    AppTestHome()
    {
        if (!Ok())
            return;
        const auto vendor = Root() / "config" / "qor-software";
        std::filesystem::create_directories(vendor);
        std::ofstream(vendor / "lumora-2.conf") << "PerformanceLog=1\n";
        std::ofstream(vendor / "lumora2-standalone.conf")
            << "UpdateInterval=4\nLastUpdateTime=" << DayOfYearToday() << "\n";
        std::filesystem::create_directories(Root() / "photos");
    }

    // True once the private temporary folder is empty: the working copies of a program that ended
    // are removed by the remover it started, which may still be at work.
    bool WorkingCopiesGone() const
    {
        return WaitUntil([this] { return std::filesystem::is_empty(Root() / "tmp"); });
    }

    std::string Photo(const std::string& name) const
    {
        const std::string path = (Root() / "photos" / name).string();
        imaging::testing::JpegFixture jpeg;
        jpeg.width = 640;
        jpeg.height = 480;
        imaging::testing::WriteJpeg(path, jpeg);
        imaging::testing::AddMetadata(path, {});
        return path;
    }

    // A legal photo whose load takes seconds, many at 9000 pixels a side: a square interlaced PNG
    // larger than the band its reader keeps, so that each band decodes the whole file again.
    std::string SlowPhoto(uint32_t side) const
    {
        const std::string path = (Root() / "photos" / "slow.png").string();
        imaging::testing::PngFixture png;
        png.width = side;
        png.height = side;
        png.interlaced = true;
        imaging::testing::WritePng(path, png);
        return path;
    }
};
