#pragma once

// Image files for the host's tests, made through the imaging tests' fixtures, and a temporary
// directory of our own so that working copies never land in the real one.

#include "host/ImageHost.h"
#include "platform/imaging/ImagingFactory.h"
#include "platform/imaging/tests/ImagingFixtures.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace fixtures = imaging::testing;

class HostTest : public ::testing::Test
{
protected:
    HostTest()
    {
        std::filesystem::create_directory(tmp_);
        oldTmp_ = std::getenv("TMPDIR") != nullptr ? std::getenv("TMPDIR") : "";
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    ~HostTest() override
    {
        if (oldTmp_.empty())
            ::unsetenv("TMPDIR");
        else
            ::setenv("TMPDIR", oldTmp_.c_str(), 1);
    }

    std::string Jpeg(const std::string& name, uint32_t width = 16, uint32_t height = 12, bool metadata = true)
    {
        const std::string path = scratch_.File(name);
        fixtures::JpegFixture jpeg;
        jpeg.width = width;
        jpeg.height = height;
        jpeg.icc = fixtures::MakeProfile(false);
        fixtures::WriteJpeg(path, jpeg);
        if (metadata)
            fixtures::AddMetadata(path, {});
        return path;
    }

    std::string Tiff(const std::string& name, uint32_t width, uint32_t height, uint16_t bits,
                     uint16_t compression = 1)
    {
        const std::string path = scratch_.File(name);
        fixtures::TiffFixture tiff;
        tiff.width = width;
        tiff.height = height;
        tiff.bitsPerSample = bits;
        tiff.compression = compression;
        tiff.rowsPerStrip = 16;
        fixtures::WriteTiff(path, tiff);
        fixtures::AddMetadata(path, {});
        return path;
    }

    std::string RgbaPng(const std::string& name)
    {
        const std::string path = scratch_.File(name);
        fixtures::PngFixture png;
        png.colourType = 6;
        fixtures::WritePng(path, png);
        return path;
    }

    // Pads a file with zero bytes after its image data, which readers ignore.
    static void PadTo(const std::string& path, size_t size)
    {
        std::vector<uint8_t> bytes = fixtures::ReadBytes(path);
        ASSERT_LE(bytes.size(), size);
        bytes.resize(size, 0);
        fixtures::WriteBytes(path, bytes);
    }

    // The process's resident memory, from /proc.
    static int64_t ResidentBytes()
    {
        std::ifstream status("/proc/self/status");
        std::string line;
        while (std::getline(status, line))
            if (line.starts_with("VmRSS:"))
                return std::stoll(line.substr(6)) * 1024;
        return 0;
    }

    // The host's private folder, from the working copy of its first image.
    static std::filesystem::path WorkingFolder(const ImageHost& host)
    {
        return std::filesystem::path(host.Images().front()->workingCopyPath).parent_path();
    }

    fixtures::ScratchFolder scratch_;
    std::string tmp_ = scratch_.File("tmp");
    std::string oldTmp_;
    imaging::ImagingFactory factory_;
};
