#include "preview/PreviewTile.h"
#include "preview/FullImageBufferSet.h"
#include "preview/PreviewTileOwner.h"
#include "preview/tests/PreviewTestSupport.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/tests/support/GuiTest.h"

#include <set>

namespace
{
// A preview stand-in: answers block requests with a set wait and converts pieces of live tiles.
class TileHost : public wxEvtHandler, public PreviewTileOwner
{
public:
    // Bound only to TilePieceEventId, so other enter events are not treated as pieces.
    TileHost() { Bind(wxEVT_COMMAND_ENTER, &TileHost::OnPiece, this, TilePieceEventId); }

    int RequestBuffer(PreviewBuffer* buffer) override
    {
        requests.push_back(buffer);
        return wait;
    }
    bool HasScheduler() const override { return scheduler; }
    void RefreshImageRect(const wxRect& rect) override { refreshed.push_back(rect); }
    wxEvtHandler* GetPieceHandler() override { return this; }

    // Tiles are matched by address as wxObject against the live set, so a queued event for a
    // destroyed tile does nothing.
    void OnPiece(wxCommandEvent& event)
    {
        // The tile may be gone: it is looked up before anything reads it.
        for (PreviewTile* tile : live)
            if (static_cast<wxObject*>(tile) == event.GetEventObject())
            {
                ++pieces;
                tile->RenderNextPiece();
            }
    }

    int wait = 0;
    bool scheduler = true;
    int pieces = 0;
    std::set<PreviewTile*> live;
    std::vector<PreviewBuffer*> requests;
    std::vector<wxRect> refreshed;
};

// A computed block whose every pixel is (x, y, blue) in block pixels.
void ComputeRamp(FakeBlock& block, uint8_t blue = 77)
{
    // BeginCompute then Compute mark the block computed and allocate its storage before the pixels
    // are written. Pixels are 3 bytes, and x and y wrap at 256 through the uint8_t cast.
    block.BeginCompute();
    block.Compute();
    const wxRect r = block.GetScaledRect();
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x)
        {
            uint8_t* p = block.Pixels() + x * 3 + y * block.RowStride();
            p[0] = uint8_t(x);
            p[1] = uint8_t(y);
            p[2] = blue;
        }
}

class PreviewTileTest : public GuiTest
{
protected:
    BitmapHelperWin helper;
    TileHost host;
};

TEST_F(PreviewTileTest, ConvertsInPiecesAndRefreshesOncePerSide)
{
    // 512×200 at 3/1 displays as 1536×600 in 3×2 pieces; 1000×1000 at 1/4 displays as 250×250 in
    // one piece. den is also the block's scale.
    const struct
    {
        wxRect rect;
        int num, den;
        wxSize display, pieces;
    } cases[] = {
        {{0, 0, 512, 200}, 3, 1, {1536, 600}, {3, 2}},
        {{0, 0, 1000, 1000}, 1, 4, {250, 250}, {1, 1}},
    };
    for (const auto& c : cases)
    {
        FakeBlock left(c.rect, c.den, 3), right(c.rect, c.den, 3);
        ComputeRamp(left);
        ComputeRamp(right);
        PreviewTile tile(&host, c.rect, c.num, c.den, 1.0, &left, &right, nullptr, nullptr, &helper, 0);
        host.live = {&tile};
        host.pieces = 0;
        host.refreshed.clear();
        EXPECT_EQ(tile.GetDisplaySize(), c.display);
        EXPECT_EQ(tile.GetPieceCount(), c.pieces);
        RunPendingEvents();
        // Each side posted its first event; the second chain's surplus event finds nothing left.
        EXPECT_EQ(host.pieces, 2 * c.pieces.x * c.pieces.y + 1);
        // One refresh of the whole rect per side, however many pieces each side took.
        EXPECT_EQ(host.refreshed, (std::vector<wxRect>{c.rect, c.rect}));
        ASSERT_NE(tile.GetLeftScaledBitmap(), nullptr);
        EXPECT_EQ(tile.GetLeftScaledBitmap(), tile.GetLeftBitmap()) << "at print scale 1, the bitmap itself";
        // The block pixel under the display pixel, converted without colour management.
        const int x = c.display.x - 1, y = c.display.y - 1;
        // For the first case, x = 1535 gives 1535 / 3 = 511 and y = 599 gives 199, so red is 511 %
        // 256 = 255 and green is 199.
        const int bx = x / c.num * c.den / c.den, by = y / c.num * c.den / c.den;
        EXPECT_EQ(BitmapPixel(*tile.GetLeftBitmap(), x, y), (Rgba{bx % 256, by % 256, 77, 255}));
        // The right block's first pixel is the ramp's origin, so (0, 0) shows (0, 0, blue).
        EXPECT_EQ(BitmapPixel(*tile.GetRightScaledBitmap(), 0, 0), (Rgba{0, 0, 77, 255}));
        host.live.clear();
    }
}

TEST_F(PreviewTileTest, WholeImageResultStandsInByTheWait)
{
    FakeImage image(100, 60, 3, 1);
    RecordingFilter filter(wxSize(100, 60), 3);
    FullImageBufferSet set(image.Record(), nullptr, &filter, 8, nullptr, false);
    const wxRect rect(0, 0, 64, 32);

    const struct
    {
        int colourView, wait;
        bool standIn;
    } cases[] = {{0, 50, false}, {1, 50, true}, {11, 50, true}, {0, 81, true}, {14, 9, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "view " << c.colourView << " wait " << c.wait);
        FakeBlock left(rect, 1, 3), right(rect, 1, 3);
        ComputeRamp(left);
        host.wait = c.wait;
        PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, &set, &helper, c.colourView);
        // A fresh image shows the stand-in whatever the wait; the block itself is not computed here.
        EXPECT_EQ(right.computations, 0);
        // Before the set's filtered buffer has been computed, RenderRight has nothing to show.
        EXPECT_FALSE(tile.RenderRight());
        // A new whole-image result is shown while the block still waits.
        set.GetFilteredBuffer()->BeginCompute();
        set.GetFilteredBuffer()->Compute();
        EXPECT_EQ(tile.RenderRight(), c.standIn);
        EXPECT_EQ(right.computations, 0);
    }
    RunPendingEvents();
}

TEST_F(PreviewTileTest, LeftSideShowsItsStandInOnlyBeforeItsFirstDraw)
{
    FakeImage image(100, 60, 3, 1);
    FullImageBufferSet set(image.Record(), nullptr, nullptr, 8, nullptr, false);
    const wxRect rect(0, 0, 64, 32);
    FakeBlock left(rect, 1, 3);
    host.wait = 1000;
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, nullptr, nullptr, &set, &helper, 0);
    ASSERT_NE(tile.GetLeftImage(), nullptr);
    // The tile asks for the left block once, at construction.
    EXPECT_EQ(host.requests, (std::vector<PreviewBuffer*>{&left}));
    set.GetSourceBuffer()->BeginCompute();
    set.GetSourceBuffer()->Compute();
    // The set's source is now computed, but the tile still reports nothing drawn while the left
    // block is uncomputed; once the ramp is in, it draws.
    EXPECT_FALSE(tile.RenderLeft());
    ComputeRamp(left);
    EXPECT_TRUE(tile.RenderLeft());
    RunPendingEvents();
}

TEST_F(PreviewTileTest, GoingAwayOfTheSetDropsEveryStandIn)
{
    FakeImage image(100, 60, 3, 1);
    RecordingFilter filter(wxSize(100, 60), 3);
    auto set = std::make_unique<FullImageBufferSet>(image.Record(), nullptr, &filter, 8, nullptr, false);
    const wxRect rect(0, 0, 64, 32);
    FakeBlock left(rect, 1, 3), right(rect, 1, 3);
    ComputeRamp(left);
    host.wait = 1000;
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, set.get(), &helper, 0);
    host.live = {&tile};
    RunPendingEvents();
    host.pieces = 0;

    // The tile is told directly that the filtered buffer goes away. Later computations and
    // notifications from either buffer must then post no pieces.
    tile.OnBufferChanged(set->GetFilteredBuffer(), BufferChange::GoingAway);
    set->GetFilteredBuffer()->BeginCompute();
    set->GetFilteredBuffer()->Compute();
    set->GetFilteredBuffer()->NotifyLinks(BufferChange::PixelsChanged);
    set->GetSourceBuffer()->NotifyLinks(BufferChange::PixelsChanged);
    RunPendingEvents();
    EXPECT_EQ(host.pieces, 0);
    set.reset(); // touches no tile any more
    EXPECT_FALSE(tile.RenderRight());
    host.live.clear();
}

TEST_F(PreviewTileTest, WithoutASetTheFilteredBlockIsLeftToTheScheduler)
{
    const wxRect rect(0, 0, 64, 32);
    for (const bool scheduler : {true, false})
    {
        SCOPED_TRACE(scheduler ? "with a scheduler" : "without one");
        host.scheduler = scheduler;
        host.requests.clear();
        FakeBlock left(rect, 1, 3), right(rect, 1, 3);
        ComputeRamp(left);
        PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, nullptr, &helper, 0);
        host.live = {&tile};
        // Only without a scheduler may the tile compute the block itself.
        EXPECT_EQ(right.computations, scheduler ? 0 : 1);
        EXPECT_EQ(host.requests,
                  scheduler ? std::vector<PreviewBuffer*>{&right} : std::vector<PreviewBuffer*>{});
        if (scheduler)
        {
            // The worker's completion reaches the tile, which then draws the block.
            ComputeRamp(right);
            // The notification stands for the worker's completion; the single computation is
            // ComputeRamp's own.
            right.NotifyLinks(BufferChange::PixelsChanged);
            EXPECT_EQ(right.computations, 1);
            // Pixel (5, 3) of the ramp has red 5 and green 3.
            EXPECT_EQ(tile.GetRightImage()->GetRed(5, 3), 5);
            EXPECT_EQ(tile.GetRightImage()->GetGreen(5, 3), 3);
        }
        RunPendingEvents();
        host.live.clear();
    }
}

// The preview paints at once when every visible tile is settled: never while a block or piece is due.
TEST_F(PreviewTileTest, SettlesOnceBothSidesShowTheirBlocksLatestPixels)
{
    const wxRect rect(0, 0, 64, 32);
    FakeBlock left(rect, 1, 3), right(rect, 1, 3);
    ComputeRamp(left);
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, nullptr, &helper, 0);
    host.live = {&tile};
    RunPendingEvents();
    EXPECT_FALSE(tile.IsSettled()) << "the filtered block was never computed";
    ComputeRamp(right);
    right.NotifyLinks(BufferChange::PixelsChanged);
    EXPECT_FALSE(tile.IsSettled()) << "its pieces are still to be converted";
    RunPendingEvents();
    EXPECT_TRUE(tile.IsSettled());

    // Each step below makes the right side unsettled until its new pixels have been drawn through
    // a completion and its pieces.
    right.Invalidate(false);
    EXPECT_FALSE(tile.IsSettled()) << "stale";
    right.BeginCompute();
    // Marks the block as being computed on the worker.
    right.SetInProgress(true);
    EXPECT_FALSE(tile.IsSettled()) << "on the worker";
    right.Compute();
    right.SetInProgress(false);
    EXPECT_FALSE(tile.IsSettled()) << "computed, its completion not yet drawn";
    right.NotifyLinks(BufferChange::PixelsChanged);
    RunPendingEvents();
    EXPECT_TRUE(tile.IsSettled());
    host.live.clear();
}

// The original's side, not shown, is neither drawn nor waited for; shown, it is drawn.
TEST_F(PreviewTileTest, TheOriginalIsDrawnOnceShown)
{
    const wxRect rect(0, 0, 64, 32);
    FakeBlock left(rect, 1, 3), right(rect, 1, 3);
    ComputeRamp(right);
    // The trailing false leaves the left side unshown.
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, nullptr, &helper, 0, false);
    host.live = {&tile};
    RunPendingEvents();
    EXPECT_EQ(tile.GetLeftBitmap(), nullptr);
    EXPECT_NE(tile.GetRightBitmap(), nullptr);
    EXPECT_TRUE(tile.IsSettled()) << "the original's block was never read";

    // Blue 99 tells this ramp apart from the default 77.
    ComputeRamp(left, 99);
    tile.ShowOriginal(true);
    EXPECT_FALSE(tile.IsSettled());
    EXPECT_TRUE(tile.RenderLeft());
    RunPendingEvents();
    ASSERT_NE(tile.GetLeftBitmap(), nullptr);
    // The ramp gives (40, 20) at pixel (40, 20), with the new blue.
    EXPECT_EQ(BitmapPixel(*tile.GetLeftBitmap(), 40, 20), (Rgba{40, 20, 99, 255}));
    EXPECT_TRUE(tile.IsSettled());
    host.live.clear();
}

TEST_F(PreviewTileTest, PixelsAreNotReadWhileTheWorkerWritesTheBlock)
{
    const wxRect rect(0, 0, 16, 16);
    FakeBlock left(rect, 1, 3), right(rect, 1, 3);
    ComputeRamp(left);
    ComputeRamp(right);
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, nullptr, &helper, 0);
    for (const bool effect : {false, true})
    {
        SCOPED_TRACE(effect ? "effect" : "source");
        FakeBlock& block = effect ? right : left;
        // Selects the effect reader for the right block and the source reader for the left; the
        // ramp puts 4 and 2 at point (4, 2).
        auto read = [&](short* values) {
            return effect ? tile.GetEffectPixel(wxPoint(4, 2), values)
                          : tile.GetSourcePixel(wxPoint(4, 2), values);
        };
        short values[4];
        block.SetInProgress(true);
        EXPECT_FALSE(read(values));
        if (!effect)
        {
            // While the block is in progress, the colour is a default wxColour.
            EXPECT_EQ(tile.GetSourceColour(wxPoint(4, 2)), wxColour());
        }
        block.SetInProgress(false);
        ASSERT_TRUE(read(values));
        EXPECT_EQ(values[0], 4);
        EXPECT_EQ(values[1], 2);
    }
    RunPendingEvents();
}

TEST_F(PreviewTileTest, ColourViewChangeStartsBothSidesAfresh)
{
    const wxRect rect(0, 0, 16, 16);
    FakeBlock left(rect, 1, 3), right(rect, 1, 3);
    ComputeRamp(left);
    ComputeRamp(right);
    PreviewTile tile(&host, rect, 1, 1, 1.0, &left, &right, nullptr, nullptr, &helper, 0);
    tile.SetColourView(0);
    EXPECT_NE(tile.GetLeftImage(), nullptr);
    // Changing the view drops the images of both sides, so each must be converted again.
    tile.SetColourView(3);
    EXPECT_EQ(tile.GetLeftImage(), nullptr);
    EXPECT_EQ(tile.GetRightImage(), nullptr);
    EXPECT_TRUE(tile.RenderLeft());
    EXPECT_EQ(tile.GetLeftImage()->GetRed(1, 1), 77); // blue as grey
    // The source colour stays the ramp's own, whatever the view.
    EXPECT_EQ(tile.GetSourceColour(wxPoint(4, 2)), wxColour(4, 2, 77));
    RunPendingEvents();
}
} // namespace
