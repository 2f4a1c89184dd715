// A preview in a frame over real image files, filtered by the engine through the host's record.
#include "host/RIRFilterObject.h"
#include "host/tests/WriterTestSupport.h"
#include "platform/imaging/ImageDecoder.h"
#include "platform/imaging/tests/ImagingFixtures.h"
#include "preview/FilterThreadManager.h"
#include "preview/FullImageBufferSet.h"
#include "preview/Preview.h"
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/tests/support/GuiTest.h"

#include <lcms2.h>
#include <wx/frame.h>

namespace
{
constexpr int kWidth = 200, kHeight = 150;

class PreviewEngineTest : private GuiTestingStarted, public WriterTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(StartGuiTesting());
        frame = new wxFrame(nullptr, wxID_ANY, "preview", wxPoint(40, 40), wxSize(640, 480));
        frame->Show();
        RunPendingEvents();
    }
    void TearDown() override
    {
        delete preview;
        set.reset();
        manager.reset();
        frame->Destroy();
        RunPendingEvents();
    }

    // Opens the file with a point brightening the image around (x, y), in a preview at 1/1.
    void Show(const std::string& path, wxPoint point, PreviewViewMode viewMode)
    {
        Open({path});
        SetBrightPoint(point.x, point.y);
        RIRFilterObject* filter = registry->GetFilterObject("qor::Pinx");
        ASSERT_NE(filter, nullptr);
        filter->SetImageSize(wxSize(kWidth, kHeight));
        filter->SetImageRect(wxRect(0, 0, kWidth, kHeight));
        filter->SetHostImageMode(host.Record()->imageMode);
        set = std::make_unique<FullImageBufferSet>(host.Record(), nullptr, filter, 8, nullptr, false);
        set->PrepareFilter();
        manager = std::make_unique<FilterThreadManager>(1001, &sink, set.get());
        preview = new Preview(frame, {.id = 1001,
                                      .zoom = {1, 1},
                                      .viewMode = viewMode,
                                      .record = host.Record(),
                                      .filter = filter,
                                      .fullImageSet = set.get(),
                                      .threadManager = manager.get(),
                                      .size = wxSize(400, 300)});
        preview->SetSize(400, 300);
        preview->BuildZoomSteps();
        Settle();
        Decode(path);
    }

    // Hands every completion back until the scheduler is idle and the tiles are converted.
    void Settle()
    {
        RunPendingEvents();
        for (int i = 0; i < 500 && manager->IsBusy(); ++i)
        {
            sink.WaitAndPump(manager.get());
            RunPendingEvents();
        }
        RunPendingEvents();
    }

    void Decode(const std::string& path)
    {
        std::unique_ptr<imaging::ImageDecoder> decoder;
        ASSERT_EQ(imaging::ImageDecoder::Open(path, {}, decoder), imaging::ImagingStatus::Ok);
        decoded.resize(size_t(kWidth) * kHeight * 3);
        ASSERT_EQ(decoder->CopyPixels({0, 0, kWidth, kHeight}, imaging::PixelFormat::Format24bppRGB,
                                      kWidth * 3, decoded.size(), decoded.data()),
                  imaging::ImagingStatus::Ok);
    }

    wxImage Shot()
    {
        RunPendingEvents();
        const wxSize size = preview->GetClientSize();
        return PaintToImage(size,
                            [&](wxDC& dc) { preview->Painter().Draw(dc, wxRegion(0, 0, size.x, size.y)); });
    }

    // The shot's pixel over image point p, as the difference to the decoded pixel, summed over
    // the channels.
    int Change(const wxImage& shot, wxPoint p) const
    {
        const wxRect area = preview->GetImageArea();
        const uint8_t* d = &decoded[(size_t(p.y) * kWidth + p.x) * 3];
        const int x = area.x + p.x, y = area.y + p.y;
        return shot.GetRed(x, y) - d[0] + shot.GetGreen(x, y) - d[1] + shot.GetBlue(x, y) - d[2];
    }

    int MostOff(const wxImage& shot, const wxRect& part) const
    {
        int most = 0;
        for (int y = part.y; y < part.GetBottom(); y += 3)
            for (int x = part.x; x < part.GetRight(); x += 3)
            {
                const wxRect area = preview->GetImageArea();
                const uint8_t* d = &decoded[(size_t(y) * kWidth + x) * 3];
                const int px = area.x + x, py = area.y + y;
                most =
                    std::max({most, std::abs(shot.GetRed(px, py) - d[0]),
                              std::abs(shot.GetGreen(px, py) - d[1]), std::abs(shot.GetBlue(px, py) - d[2])});
            }
        return most;
    }

    // Files with an sRGB profile: shown without a monitor profile, their colours stay.
    static std::vector<uint8_t> Srgb() { return fixtures::SaveAndCloseProfile(cmsCreate_sRGBProfile()); }
    std::string TaggedJpeg()
    {
        const std::string path = scratch_.File("scene.jpg");
        fixtures::JpegFixture jpeg;
        jpeg.width = kWidth;
        jpeg.height = kHeight;
        jpeg.icc = Srgb();
        fixtures::WriteJpeg(path, jpeg);
        return path;
    }
    std::string TaggedTiff()
    {
        const std::string path = scratch_.File("scene.tif");
        fixtures::TiffFixture tiff;
        tiff.width = kWidth;
        tiff.height = kHeight;
        tiff.bitsPerSample = 16;
        tiff.smooth = true;
        tiff.icc = Srgb();
        fixtures::WriteTiff(path, tiff);
        return path;
    }

    wxFrame* frame = nullptr;
    CompletionSink sink;
    std::unique_ptr<FullImageBufferSet> set;
    std::unique_ptr<FilterThreadManager> manager;
    Preview* preview = nullptr;
    std::vector<uint8_t> decoded;
};

TEST_F(PreviewEngineTest, OriginalShowsTheFileAndTheEffectChangesAroundThePoint)
{
    Show(TaggedJpeg(), wxPoint(150, 50), PreviewViewMode::SeparatorVertical);
    ASSERT_TRUE(preview->Viewport().HasImage());
    ASSERT_EQ(preview->GetImageArea().GetSize(), wxSize(kWidth, kHeight));
    const wxImage shot = Shot();
    // Left of the line the original, as decoded; right of it the effect, brighter at the point
    // and as it was far from it.
    EXPECT_LE(MostOff(shot, wxRect(0, 0, 95, kHeight)), 1);
    EXPECT_GT(Change(shot, wxPoint(150, 50)), 30);
    EXPECT_LE(MostOff(shot, wxRect(110, 120, 80, 28)), 3);
}

TEST_F(PreviewEngineTest, SixteenBitTiffAndTheOldEffectUntilTheNewArrives)
{
    Show(TaggedTiff(), wxPoint(150, 40), PreviewViewMode::Effect);
    wxImage shot = Shot();
    EXPECT_GT(Change(shot, wxPoint(150, 40)), 30);
    EXPECT_LE(MostOff(shot, wxRect(0, 100, 80, 48)), 3);

    preview->SetViewMode(PreviewViewMode::Original);
    EXPECT_LE(MostOff(Shot(), wxRect(0, 20, kWidth, kHeight - 20)), 1); // below the zoom label
    preview->SetViewMode(PreviewViewMode::Effect);

    // The point moves, and as after every parameter change the whole-image result is stale too:
    // until the blocks are filtered again the old effect stays on screen.
    SetBrightPoint(40, 110);
    set->Invalidate();
    preview->InvalidateBuffers(true);
    shot = Shot();
    EXPECT_GT(Change(shot, wxPoint(150, 40)), 30);
    EXPECT_LE(Change(shot, wxPoint(40, 110)), 3);
    Settle();
    shot = Shot();
    EXPECT_LE(Change(shot, wxPoint(150, 40)), 6);
    EXPECT_GT(Change(shot, wxPoint(40, 110)), 30);
}
} // namespace
