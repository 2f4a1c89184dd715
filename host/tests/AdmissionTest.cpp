#include "host/FileCopy.h"
#include "host/ImageHost.h"
#include "host/PlaneBuffer.h"
#include "host/tests/HostTestFiles.h"
#include "platform/imaging/tests/HeadFixtures.h"
#include "platform/imaging/tests/LockAndPermissionFaults.h"
#include "platform/imaging/tests/ReadCounter.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

TEST_F(HostTest, AdmissionCodesFollowWhatTheProbeFinds)
{
    const std::string jpeg = Jpeg("photo.jpg");
    const std::string random = scratch_.File("noise.jpg");
    fixtures::WriteBytes(random, std::vector<uint8_t>(4000, 0x5a));
    const std::string deflate = Tiff("deflate.tif", 16, 12, 8, 8);
    const std::string lzw = Tiff("lzw.tif", 16, 12, 8, 5);
    const std::string rgba = RgbaPng("alpha.png");
    const std::string fifo = scratch_.File("fifo.jpg");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // No reading of arithmetic-coded data can prove a frame, so one beyond its budget is refused at
    // once, whatever the file holds.
    const std::string arithmetic = scratch_.File("arithmetic.jpg");
    fixtures::WriteJpeg(arithmetic, {.arithmetic = true});
    fixtures::DeclareJpegSize(arithmetic, 30000, 30000);
    std::string deep = scratch_.Path().string();
    while (deep.size() <= PATH_MAX)
        deep += "/folder";
    struct Case
    {
        std::string path;
        ImageLoadError code;
    } cases[] = {
        {jpeg, ImageLoadOk},
        {scratch_.File("missing.jpg"), ImageLoadAccess},
        {scratch_.File(std::string(NAME_MAX + 1, 'x') + ".jpg"), ImageLoadNameTooLong},
        {deep + "/photo.jpg", ImageLoadNameTooLong},
        {scratch_.Path().string(), ImageLoadNotAFile},
        {fifo, ImageLoadNotAFile},
        {arithmetic, ImageLoadOverMemoryBudget},
        {random, ImageLoadFileFormat},
        {deflate, ImageLoadFileFormat},
        {lzw, ImageLoadOk},
        {rgba, ImageLoadTransparency},
    };
    ImageHost host(&factory_);
    int32_t admitted = 0;
    for (const Case& c : cases)
    {
        EXPECT_EQ(host.AddImageFile(c.path), c.code) << c.path;
        admitted += c.code == ImageLoadOk;
        EXPECT_EQ(host.ImageCount(), admitted);
    }
    // Refused images leave no reserved working copy behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(WorkingFolder(host)), fs::directory_iterator()), admitted);

    ImageHost noFactory(nullptr);
    EXPECT_EQ(noFactory.AddImageFile(jpeg), ImageLoadNoImaging);
}

// Another start may take each working-copy folder between its making and its lock, and leave a
// folder of its own under the name: no call fails, so whatever errno an earlier call left says
// nothing of it. The admission fails for a cause of its own, and succeeds once a folder is had.
TEST_F(HostTest, AWorkingCopyFolderTakenBeforeItsLockIsNotTakenForAFullDisk)
{
    const std::string photo = Jpeg("photo.jpg");
    ImageHost host(&factory_);
    {
        const fixtures::BeforeEachTryLock taken(
            [](int folder)
            {
                const int earlier = errno;
                const fs::path name = fs::read_symlink("/proc/self/fd/" + std::to_string(folder));
                fs::rename(name, name.string() + "-taken");
                fs::create_directory(name);
                errno = earlier;
            });
        errno = ENOSPC;
        EXPECT_EQ(host.AddImageFile(photo), ImageLoadGeneral);
    }
    EXPECT_EQ(host.ImageCount(), 0);
    EXPECT_EQ(host.AddImageFile(photo), ImageLoadOk);
}

TEST_F(HostTest, ProbeReadsIsoModelAndProfile)
{
    ImageHost host(&factory_);
    for (const std::string& path : {Jpeg("photo.jpg"), Tiff("photo.tif", 20, 10, 16)})
    {
        ImageProbe probe;
        EXPECT_EQ(host.ProbeImageFile(path, probe), ImageLoadOk);
        EXPECT_EQ(probe.caption.iso, 400);
        EXPECT_EQ(probe.caption.cameraModel, "Lumora Test Camera");
    }
    ImageProbe probe;
    host.ProbeImageFile(Jpeg("plain.jpg", 16, 12, false), probe);
    EXPECT_EQ(probe.caption.iso, 0);
    EXPECT_EQ(probe.caption.cameraModel, "");
    ASSERT_TRUE(probe.colourContext.has_value());
    EXPECT_EQ(probe.colourContext->ColourSpace(), imaging::ProfileColourSpace::RGB);
}

// Every admitted image keeps its profile for its showing: photos that carry the same one share a
// copy of it.
TEST_F(HostTest, AdmittedImagesOfOneProfileHoldOneCopyOfIt)
{
    const std::string first = Jpeg("first.jpg", 16, 12, false);
    const std::string second = scratch_.File("second.jpg");
    fs::copy_file(first, second);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(first), ImageLoadOk);
    ASSERT_EQ(host.AddImageFile(second), ImageLoadOk);
    const std::optional<imaging::ColourContext>& kept = host.Images()[0]->probe.colourContext;
    const std::optional<imaging::ColourContext>& shared = host.Images()[1]->probe.colourContext;
    ASSERT_TRUE(kept.has_value() && shared.has_value());
    EXPECT_EQ(&kept->Bytes(), &shared->Bytes());
}

namespace
{
// The profile with its red primary's X one step of 1/65536 apart: other colours under the same
// header, size and tag table, and the same bytes in all but one in the middle of its tags.
std::vector<uint8_t> WithRedPrimaryNudged(std::vector<uint8_t> icc)
{
    auto bigEndian = [&](size_t at)
    { return uint32_t(icc[at]) << 24 | icc[at + 1] << 16 | icc[at + 2] << 8 | icc[at + 3]; };
    constexpr size_t kTagTable = 128;
    constexpr size_t kXyzValues = 8; // past the type's signature and four reserved bytes
    for (uint32_t tag = 0; tag < bigEndian(kTagTable); ++tag)
    {
        const size_t entry = kTagTable + 4 + 12 * size_t(tag);
        if (std::string_view(reinterpret_cast<const char*>(&icc[entry]), 4) == "rXYZ")
        {
            ++icc[bigEndian(entry + 4) + kXyzValues + 3];
            return icc;
        }
    }
    ADD_FAILURE() << "the profile has no red primary";
    return icc;
}
} // namespace

// Photos whose profiles differ in one byte past what tells most profiles apart (their header, their
// size, their ends) each keep their own: the second is shown and saved with its own colours.
TEST_F(HostTest, AdmittedImagesOfProfilesOneByteApartKeepTheirOwn)
{
    const std::vector<uint8_t> profile = fixtures::MakeProfile(false);
    const std::vector<uint8_t> nudged = WithRedPrimaryNudged(profile);
    ASSERT_NE(nudged, profile);
    ImageHost host(&factory_);
    for (const auto& icc : {profile, nudged})
    {
        const std::string path = scratch_.File("photo-" + std::to_string(host.ImageCount()) + ".jpg");
        fixtures::WriteJpeg(path, {.icc = icc});
        ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    }
    ASSERT_EQ(host.ImageCount(), 2);
    for (const auto& [index, icc] : {std::pair{0, profile}, std::pair{1, nudged}})
    {
        const std::optional<imaging::ColourContext>& kept = host.Images()[index]->probe.colourContext;
        ASSERT_TRUE(kept.has_value());
        EXPECT_TRUE(kept->Bytes() == icc) << "photo " << index << " keeps its own profile";
    }
}

// A TIFF's compression comes from its XMP where the packet is small enough to parse on the window's
// thread, and from its directory's tag beyond; tags of any size refuse nothing, and the caption's ISO
// and model are read all the same.
TEST_F(HostTest, ProbeAnswersATiffWhateverTheSizeOfItsTags)
{
    const struct
    {
        const char* name;
        fixtures::LargeTagTiff tiff;
        ImageLoadError code;
    } cases[] = {
        {"an XMP packet stating JPEG", {.xmpBytes = 4096, .xmpCompression = 6}, ImageLoadFileFormat},
        {"a 40 MiB XMP packet stating JPEG: the tag stands in",
         {.xmpBytes = 40u << 20, .xmpCompression = 6},
         ImageLoadOk},
        {"70 MiB of layers", {.sourceDataBytes = 70u << 20}, ImageLoadOk},
        {"4,000 EXIF tags sharing one block", {.sharedExifTags = 4000}, ImageLoadOk},
    };
    ImageHost host(&factory_);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = scratch_.File("tagged.tif");
        fixtures::WriteLargeTagTiff(path, c.tiff);
        ImageProbe probe;
        EXPECT_EQ(host.ProbeImageFile(path, probe), c.code);
        EXPECT_EQ(probe.caption.width, 64u);
        EXPECT_EQ(probe.caption.iso, fixtures::kLargeTagTiffIso);
        EXPECT_EQ(probe.caption.cameraModel, fixtures::kLargeTagTiffModel);
    }
}

TEST(NeededBufferBytes, SixtyFourBitFiguresWithoutWrap)
{
    struct Case
    {
        uint64_t width, height;
        uint32_t bytes, channels;
        bool alpha;
        uint64_t needed;
    } cases[] = {
        {6000, 4000, 2, 3, false, 144'000'015}, {32767, 32767, 2, 3, false, 65536ull * 32767 * 3 + 15},
        {10, 1, 1, 4, false, 16 * 3 + 15}, // CMYK decodes to three planes
        {10, 1, 1, 4, true, 16 * 4 + 15},       {17, 2, 1, 1, false, 32 * 2 + 15},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NeededBufferBytes(c.width, c.height, c.bytes, c.channels, c.alpha), c.needed) << c.width;
    EXPECT_FALSE(PlaneBufferBytes(uint64_t{1} << 62, 1 << 20, 3, 2).has_value());
}

TEST_F(HostTest, BufferGrowsOnlyWithinAvailableMemory)
{
    ImageHost host(&factory_);
    host.AddImageFile(Jpeg("small.jpg", 16, 12));
    ASSERT_TRUE(host.Buffer().Allocate());
    EXPECT_EQ(host.Buffer().Capacity(), 16u * 12 * 3 + 15);

    host.SetAvailableMemory([] { return uint64_t{1000}; });
    const std::string big = Tiff("big.tif", 200, 100, 16);
    EXPECT_EQ(host.AddImageFile(big), ImageLoadOutOfMemory);
    EXPECT_EQ(host.ImageCount(), 1);
    EXPECT_EQ(host.Buffer().Capacity(), 16u * 12 * 3 + 15);

    host.SetAvailableMemory([] { return uint64_t{1} << 30; });
    EXPECT_EQ(host.AddImageFile(big), ImageLoadOk);
    EXPECT_EQ(host.Buffer().Capacity(), 400u * 100 * 3 + 15);
}

// A few bytes declaring a frame of 30000 × 30000 reserve nothing: the window's thread reads their
// header alone, and their load, which proves the size, refuses them.
TEST_F(HostTest, FilesDeclaringMorePixelsThanTheyHoldReserveNoBuffer)
{
    const std::string png = scratch_.File("declared.png");
    fixtures::PngFixture fixture;
    fixture.width = 1;
    fixture.height = 1;
    fixtures::WritePng(png, fixture);
    fixtures::DeclarePngSize(png, 30000, 30000);
    const std::string jpeg = Jpeg("declared.jpg", 16, 16, false);
    fixtures::DeclareJpegSize(jpeg, 30000, 30000);
    for (const std::string& path : {png, jpeg})
    {
        ImageHost host(&factory_);
        // The frame's 2.7 GB are admitted on the memory they would take, whatever this machine has.
        host.SetAvailableMemory([] { return uint64_t{4} << 30; });
        EXPECT_EQ(host.AddImageFile(path), ImageLoadOk) << path;
        EXPECT_EQ(host.Buffer().Capacity(), 0u) << path;
        host.SelectImage(0);
        int32_t width = 0;
        host.GetImageInfo(nullptr, nullptr, nullptr, &width, nullptr);
        EXPECT_EQ(width, 30000) << path;
        ASSERT_TRUE(host.Buffer().Allocate());
        EXPECT_EQ(host.Buffer().Capacity(), SharedImageBuffer::kDefaultBytes) << path;

        host.EnableImageLoading(true);
        SetRecordInRect(host.Record(), {0, 0, 100, 100});
        host.CallAdvanceState();
        EXPECT_FALSE(host.ImageLoaded()) << path;
        EXPECT_FALSE(host.GetLoadProgress(nullptr)) << path;
        EXPECT_EQ(GetRecordImageSize(host.Record()).width, 0) << path;
        EXPECT_EQ(host.Buffer().Capacity(), SharedImageBuffer::kDefaultBytes) << path;
    }
}

// An unproven size reserves nothing, but the memory it would take must still be there.
TEST_F(HostTest, AnUnprovenFrameIsAdmittedOnlyWithinAvailableMemory)
{
    const std::string large = scratch_.File("large.jpg");
    fixtures::WriteLargeGreyJpeg(large);
    ImageHost host(&factory_);
    host.SetAvailableMemory([] { return uint64_t{1} << 20; });
    EXPECT_EQ(host.AddImageFile(large), ImageLoadOutOfMemory);
    host.SetAvailableMemory([] { return uint64_t{1} << 30; });
    EXPECT_EQ(host.AddImageFile(large), ImageLoadOk);
    EXPECT_EQ(host.Buffer().Capacity(), 0u);
}

TEST_F(HostTest, WorkingCopiesArePrivateAndNamedByProcessAndCounter)
{
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(Jpeg("a.jpg")), ImageLoadOk);
    const fs::path folder = WorkingFolder(host);
    EXPECT_EQ(folder.parent_path(), fs::path(tmp_));
    struct stat status
    {
    };
    ASSERT_EQ(::stat(folder.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    const std::string first = host.Images()[0]->workingCopyPath;
    ASSERT_EQ(::stat(first.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    const std::string prefix = "QorSoftLMR" + std::to_string(::getpid()) + "_";
    EXPECT_EQ(fs::path(first).filename(), prefix + "0.jpg");

    // A link planted under the next name is left alone and redirects nothing.
    const std::string victim = scratch_.File("victim");
    fixtures::WriteBytes(victim, {1, 2, 3});
    fs::create_symlink(victim, folder / (prefix + "1.tif"));
    ASSERT_EQ(host.AddImageFile(Tiff("b.tif", 16, 12, 8)), ImageLoadOk);
    EXPECT_EQ(fs::path(host.Images()[1]->workingCopyPath).filename(), prefix + "0.tif");
    EXPECT_TRUE(fs::is_symlink(folder / (prefix + "1.tif")));
    EXPECT_EQ(fixtures::ReadBytes(victim), (std::vector<uint8_t>{1, 2, 3}));

    const std::string removed = host.Images()[0]->workingCopyPath;
    host.RemoveImage(0);
    EXPECT_FALSE(fs::exists(removed));
}

TEST_F(HostTest, FileCopyFailsOnEveryFault)
{
    const std::string source = scratch_.File("source");
    std::vector<uint8_t> bytes(70000);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7);
    fixtures::WriteBytes(source, bytes);
    const std::string target = scratch_.File("target");
    std::atomic<double> progress{-1};

    EXPECT_EQ(CopyFileWithProgress(source, target, &progress), CopyResult::Copied);
    EXPECT_EQ(fixtures::ReadBytes(target), bytes);
    EXPECT_EQ(progress, 1.0);

    const std::string empty = scratch_.File("empty");
    fixtures::WriteBytes(empty, {});
    progress = -1;
    EXPECT_EQ(CopyFileWithProgress(empty, target, &progress), CopyResult::Copied);
    EXPECT_EQ(progress, -1);

    // A directory opens but cannot be read: the copy is a failure, not a short success. Neither it
    // nor a FIFO fails a call, yet errno says why rather than what an earlier call left there.
    const std::string folder = scratch_.File("folder");
    fs::create_directory(folder);
    const std::string fifo = scratch_.File("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct
    {
        std::string path;
        int error;
    } irregular[] = {{folder, EISDIR}, {fifo, EINVAL}};
    for (const auto& file : irregular)
    {
        errno = ENOSPC;
        EXPECT_EQ(CopyFileWithProgress(file.path, target, nullptr), CopyResult::Failed) << file.path;
        EXPECT_EQ(errno, file.error) << file.path;
    }
    EXPECT_EQ(CopyFileWithProgress(scratch_.File("missing"), target, nullptr), CopyResult::Failed);
    EXPECT_EQ(CopyFileWithProgress(source, scratch_.File("no/such/folder"), nullptr), CopyResult::Failed);

    std::atomic<bool> stop{true};
    EXPECT_EQ(CopyFileWithProgress(source, target, nullptr, LoadControl{&stop, {}}), CopyResult::Failed);

    // The destination is never reached through a link.
    const std::string link = scratch_.File("link");
    fs::create_symlink(scratch_.File("elsewhere"), link);
    EXPECT_EQ(CopyFileWithProgress(source, link, nullptr), CopyResult::Failed);
    EXPECT_FALSE(fs::exists(scratch_.File("elsewhere")));
}

// A write killed just before its rename leaves a hidden full-size copy beside the photo: the
// next start clears it when the photo, or another of its folder, is opened.
TEST_F(HostTest, AdmissionClearsWhatAKilledWriteLeftBesideTheImage)
{
    const std::string photo = Jpeg("photo.jpg");
    const std::string leftOver = scratch_.File(".photo.jpg.lumora-a1B2c3");
    fs::copy_file(photo, leftOver);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(photo), ImageLoadOk);
    EXPECT_FALSE(fs::exists(leftOver));
    EXPECT_TRUE(fs::exists(photo));
}

// The window's thread reads a photo's head once, at its admission, within the head's bound: showing
// the photo takes its size, caption and profile from there and reads nothing more of the file,
// however many segments follow its EXIF.
TEST_F(HostTest, ShowingAnImageReadsNothingMoreOfItsFile)
{
    const std::string path = Jpeg("turned.jpg", 64, 48, false);
    fixtures::AddMetadata(path, {.orientation = 6});
    fixtures::AddJpegSegments(path, fixtures::JpegSegmentsAt::AfterApplicationSegments, 0xFE, 70'000, 0);
    ImageHost host(&factory_);
    {
        const fixtures::ReadCounter reads;
        ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
        EXPECT_LE(reads.Bytes() + reads.SequentialBytes(), imaging::ImagingLimits{}.maxStreamHeadBytes);
    }
    const fixtures::ReadCounter reads;
    host.SelectImage(0);
    EXPECT_EQ(reads.Bytes() + reads.SequentialBytes(), 0u);
    double iso = 0;
    std::string model;
    int32_t width = 0;
    int32_t height = 0;
    host.GetImageInfo(nullptr, &iso, &model, &width, &height);
    EXPECT_EQ(iso, 400);
    EXPECT_EQ(model, "Lumora Test Camera");
    EXPECT_EQ(width, 48) << "turned upright";
    EXPECT_EQ(height, 64);
}

// An EXIF past the head's bound: the admission's walk stops before it, the load's walks to it and
// shows the photo turned upright. The caption then tells what is shown, the upright size, ISO and
// camera, and keeps telling it when the image is selected again.
TEST_F(HostTest, CaptionTellsWhatTheLoadFoundPastTheHeadsBound)
{
    const std::string path = Jpeg("turned.jpg", 64, 48, false);
    fixtures::AddMetadata(path, {.orientation = 6});
    fixtures::PutExifBehindSegments(path, 300'000);
    ImageHost host(&factory_);
    ASSERT_EQ(host.AddImageFile(path), ImageLoadOk);
    ASSERT_TRUE(host.Buffer().Allocate());
    host.SelectImage(0);
    const auto caption = [&]
    {
        ImageCaption caption;
        int32_t width = 0;
        int32_t height = 0;
        host.GetImageInfo(nullptr, &caption.iso, &caption.cameraModel, &width, &height);
        caption.width = static_cast<uint32_t>(width);
        caption.height = static_cast<uint32_t>(height);
        return caption;
    };
    ASSERT_EQ(caption().iso, 0) << "the admission does not see the EXIF";
    ASSERT_EQ(caption().width, 64u);

    host.EnableImageLoading(true);
    SetRecordInRect(host.Record(), {0, 0, 48, 64});
    host.CallAdvanceState();
    ASSERT_NE(host.Record()->inData, nullptr);
    EXPECT_EQ(GetRecordImageSize(host.Record()).width, 48) << "shown upright";
    for (const char* when : {"after the load", "selected again"})
    {
        SCOPED_TRACE(when);
        const ImageCaption shown = caption();
        EXPECT_EQ(shown.width, 48u);
        EXPECT_EQ(shown.height, 64u);
        EXPECT_EQ(shown.iso, 400);
        EXPECT_EQ(shown.cameraModel, "Lumora Test Camera");
        host.SelectImage(0);
    }
}
