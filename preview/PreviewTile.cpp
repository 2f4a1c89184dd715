#include "preview/PreviewTile.h"

#include "preview/FullImageBufferSet.h"
#include "preview/PreviewBuffer.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewBufferPS.h"
#include "preview/PreviewTileOwner.h"
#include "qor/util/PopulatePages.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/PreparedBitmap.h"
#include "widgets/draw/SkinBitmaps.h"

#include <algorithm>
#include <wx/event.h>

wxIMPLEMENT_DYNAMIC_CLASS(PreviewTile, PreviewBufferLink);

namespace
{
// Display images are cut into a grid of ceil(size/512) columns and rows, so 1300 pixels across
// give 3 columns.
constexpr int PieceSize = 512;
// Waits in the scheduler's cost units beyond which the coarse result stands in: in a grey or
// channel view already from a short wait, since the stand-in differs less there.
constexpr int ChannelViewWait = 9;
constexpr int ColourViewWait = 80;

wxSize Scaled(wxSize size, double scale)
{
    // Rounds to the nearest pixel, so 400 at scale 1.5 gives 600.
    return wxSize(int(size.x * scale + 0.5), int(size.y * scale + 0.5));
}

// Tiles are made many at a time, by a zoom or a resize: a display image's fresh memory is populated
// at once, as its bitmap's is (MakeRgbaBitmap).
// The switch to 100 % makes some 3400 pages; populated in one call they cost about half.
std::unique_ptr<wxImage> MakeDisplayImage(wxSize size)
{
    // The image is created without clearing, so its memory is touched only by PopulatePages.
    auto image = std::make_unique<wxImage>(size, false);
    if (image->IsOk())
        PopulatePages(image->GetData(), size_t(size.x) * size.y * 3);
    return image;
}
} // namespace

PreviewTile::PreviewTile() = default;

// displaySize_ is ceil(rect/den) * num per axis. A 1000-pixel-wide rect gives 334 at zoom 1/3 and
// 2000 at zoom 2/1.
PreviewTile::PreviewTile(PreviewTileOwner* owner, const wxRect& rect, int zoomNum, int zoomDen,
                         double printScale, PreviewBuffer* leftBlock, PreviewBuffer* rightBlock,
                         PreviewBuffer* alphaBlock, FullImageBufferSet* set, BitmapHelper* displayHelper,
                         int colourView, bool originalShown)
    : zoomNum_(zoomNum), zoomDen_(zoomDen), printScale_(printScale), alphaBlock_(alphaBlock),
      hasAlpha_(alphaBlock != nullptr), originalShown_(originalShown), rect_(rect),
      displaySize_((rect.width + zoomDen - 1) / zoomDen * zoomNum,
                   (rect.height + zoomDen - 1) / zoomDen * zoomNum),
      colourView_(colourView), owner_(owner), displayHelper_(displayHelper),
      pieceColumns_((displaySize_.x + PieceSize - 1) / PieceSize),
      pieceRows_((displaySize_.y + PieceSize - 1) / PieceSize)
{
    left_.block = leftBlock;
    right_.block = rightBlock;
    // Linked with this, so changes to these blocks arrive in OnBufferChanged.
    for (PreviewBuffer* block : {leftBlock, rightBlock, alphaBlock})
        if (block)
            block->AddRef(this);
    if (set)
    {
        if (leftBlock && set->GetSourceBuffer())
        {
            left_.fallback = set->GetSourceBuffer();
            left_.fallback->AddRef(this);
        }
        if (rightBlock && set->GetFilteredBuffer())
        {
            right_.fallback = set->GetFilteredBuffer();
            right_.fallback->AddRef(this);
            rightFallbackGeneration_ = right_.fallback->GetGeneration();
            // Held without a link: it only stands in once, when the side is first drawn.
            if (set->GetSourceBuffer())
            {
                originalFallback_ = set->GetSourceBuffer();
                originalFallback_->AddRef(nullptr);
            }
        }
        // Held without a link: the tile does not redraw when the coarse mask changes.
        if (alphaBlock && set->GetMaskBuffer())
        {
            alphaFallback_ = set->GetMaskBuffer();
            alphaFallback_->AddRef(nullptr);
        }
    }
    RenderLeft();
    RenderRight();
}

PreviewTile::~PreviewTile()
{
    for (PreviewBuffer* block : {left_.block, right_.block, alphaBlock_})
        if (block)
            block->Release(this);
    ReleaseFallbacks();
}

// The keys passed to Release match those the constructor passed to AddRef. The pointers are then
// nulled, so a second call is harmless.
void PreviewTile::ReleaseFallbacks()
{
    if (left_.fallback)
        left_.fallback->Release(this);
    if (right_.fallback)
        right_.fallback->Release(this);
    if (alphaFallback_)
        alphaFallback_->Release(nullptr);
    if (originalFallback_)
        originalFallback_->Release(nullptr);
    left_.fallback = right_.fallback = alphaFallback_ = originalFallback_ = nullptr;
}

void PreviewTile::OnBufferChanged(PreviewBuffer* buffer, BufferChange change)
{
    if (!buffer)
        return;
    if (change == BufferChange::GoingAway)
    {
        if (buffer == left_.fallback || buffer == right_.fallback)
            ReleaseFallbacks();
        return;
    }
    // Both side images carry the alpha plane, so an alpha change re-renders both sides.
    const bool alpha = buffer == alphaFallback_ || buffer == alphaBlock_;
    if (alpha || buffer == right_.fallback || buffer == right_.block)
        RenderRight();
    if (alpha || buffer == left_.fallback || buffer == left_.block)
        RenderLeft();
}

bool PreviewTile::RenderLeft()
{
    // Returns false without touching anything while the original is hidden.
    return originalShown_ && RenderSide(left_, false);
}

bool PreviewTile::RenderRight()
{
    return RenderSide(right_, true);
}

bool PreviewTile::RenderSide(Side& side, bool right)
{
    if (!side.block)
        return false;
    bool fresh = false;
    // With no image yet, either at the first render or after SetColourView, a new one is made and
    // fresh forces every layer to be drawn.
    if (!side.image)
    {
        side.image = MakeDisplayImage(displaySize_);
        if (hasAlpha_)
            side.image->InitAlpha();
        fresh = true;
    }
    bool changed = fresh;
    changed |= RenderColour(side, right, fresh);
    if (hasAlpha_)
        changed |= RenderAlphaLayer(side, fresh);
    // When nothing was drawn, no piece cycle starts and the bitmaps keep their pixels.
    if (!changed)
        return false;
    if (!side.bitmap)
    {
        side.bitmap = std::make_unique<wxBitmap>(MakeRgbaBitmap(displaySize_.x, displaySize_.y));
        // A copy sharing the bitmap's pixels would be parted from them by the first drawing into it.
        const wxSize size = Scaled(displaySize_, printScale_);
        // The scaled copy exists only when the print scale changes the size; otherwise the getters
        // hand out the bitmap itself.
        if (!side.scaled && size != displaySize_)
            side.scaled = std::make_unique<wxBitmap>(size.x, size.y);
    }
    // A full cycle of pieces, starting after the one last converted.
    side.stop = side.cursor;
    PostPiece();
    return true;
}

bool PreviewTile::RenderColour(Side& side, bool right, bool fresh)
{
    PreviewBuffer* block = side.block;
    const bool changedBlock = block->GetGeneration() != side.generation || fresh;
    bool drawn = false;
    if (side.fallback)
    {
        if (changedBlock && block->IsReady())
        {
            Draw(side, block);
            drawn = true;
        }
        if (!right)
        {
            if (!block->IsUpToDate())
                Request(block);
            // The left side shows the stand-in only until its own image was drawn once.
            if ((!block->IsUpToDate() || !block->IsReady()) && fresh && side.fallback->IsReady())
            {
                Draw(side, side.fallback);
                drawn = true;
            }
            return drawn;
        }
        if (block->IsUpToDate() && block->IsReady())
            return drawn;
        const int wait = Request(block);
        const bool standIn = fresh || (wait > ChannelViewWait && colourView_ != 0) || wait > ColourViewWait;
        PreviewBuffer* fallback = side.fallback;
        if ((fallback->GetGeneration() != rightFallbackGeneration_ || fresh) && fallback->IsReady() &&
            standIn)
        {
            Draw(side, fallback);
            rightFallbackGeneration_ = fallback->GetGeneration();
            drawn = true;
        }
        else if (fresh && !drawn && originalFallback_ && originalFallback_->IsReady())
        {
            // No filtered pixels at all yet: the picture as it is, never an empty side.
            Draw(side, originalFallback_);
            drawn = true;
        }
        return drawn;
    }
    // Without a stand-in a filtered block is still left to the scheduler's worker: computing it
    // here would run the filter a second time beside the worker.
    if (right && owner_ && owner_->HasScheduler())
    {
        if (changedBlock && block->IsReady())
        {
            Draw(side, block);
            drawn = true;
        }
        // Requesting here is all: the worker fills the block, and its change notification brings
        // the next render.
        if (!block->IsUpToDate() || !block->IsReady())
            Request(block);
        return drawn;
    }
    // Drawing an invalid source block fills it here, on the GUI thread, as the scheduler would.
    if ((changedBlock || !block->IsUpToDate()) && !block->IsInProgress())
    {
        Draw(side, block);
        return true;
    }
    return false;
}

bool PreviewTile::RenderAlphaLayer(Side& side, bool fresh)
{
    PreviewBuffer* block = alphaBlock_;
    const bool changedBlock = block->GetGeneration() != side.alphaGeneration || fresh;
    if (alphaFallback_)
    {
        bool drawn = false;
        if (changedBlock && block->IsReady())
        {
            DrawAlpha(side, block);
            drawn = true;
        }
        if (!block->IsUpToDate())
        {
            Request(block);
            // As on the left side, the coarse mask stands in only for a fresh image.
            if (fresh && alphaFallback_->IsReady())
            {
                DrawAlpha(side, alphaFallback_);
                drawn = true;
            }
        }
        return drawn;
    }
    if ((changedBlock || !block->IsUpToDate()) && !block->IsInProgress())
    {
        DrawAlpha(side, block);
        return true;
    }
    return false;
}

int PreviewTile::Request(PreviewBuffer* block)
{
    // Without an owner there is no scheduler and the wait counts as 0.
    return owner_ ? owner_->RequestBuffer(block) : 0;
}

void PreviewTile::Draw(Side& side, PreviewBuffer* from)
{
    from->Render(side.image.get(), &rect_, zoomNum_, zoomDen_, colourView_);
    // Only drawing the side's own block records a generation.
    if (from == side.block)
        side.generation = from->GetGeneration();
}

void PreviewTile::DrawAlpha(Side& side, PreviewBuffer* from)
{
    // Writes into the image's alpha plane, one byte per pixel, in rows as wide as the image.
    from->RenderAlpha(side.image->GetAlpha(), 1, side.image->GetWidth(), rect_, 0, zoomNum_, zoomDen_);
    if (from == alphaBlock_)
        side.alphaGeneration = from->GetGeneration();
}

void PreviewTile::PostPiece()
{
    // Without an owner no event is posted, so no piece is ever converted.
    if (!owner_)
        return;
    // Queued rather than processed, so each piece runs in its own turn of the event loop. The tile
    // is the event object, so the handler knows which tile to advance.
    auto* event = new wxCommandEvent(wxEVT_COMMAND_ENTER, TilePieceEventId);
    event->SetEventObject(this);
    wxQueueEvent(owner_->GetPieceHandler(), event);
}

bool PreviewTile::RenderNextPiece()
{
    const int total = pieceColumns_ * pieceRows_;
    // A zero-sized tile has no pieces.
    if (total <= 0)
        return false;
    // The left side's cycle runs first; the right side waits until the left is done.
    Side* side = left_.stop >= 0 ? &left_ : right_.stop >= 0 ? &right_ : nullptr;
    if (!side)
        return false;
    ConvertPiece(*side);
    bool more = true;
    if (side->cursor == side->stop)
    {
        side->stop = -1;
        if (side->bitmap)
            PrepareForDrawing(*side->bitmap);
        if (owner_)
            owner_->RefreshImageRect(rect_);
        // After the left side's cycle finishes, work goes on only if the right side has one
        // pending. The end of the right side's cycle ends the chain.
        more = side == &left_ && right_.stop >= 0;
    }
    if (more)
        PostPiece();
    return more;
}

bool PreviewTile::IsSettled() const
{
    const auto settled = [](const Side& side)
    {
        // A side is settled when no cycle is pending and its block, if any, is up to date, idle
        // and drawn at its current generation. The left side is ignored while the original is
        // hidden.
        return side.stop < 0 && (!side.block || (side.block->IsUpToDate() && !side.block->IsInProgress() &&
                                                 side.block->GetGeneration() == side.generation));
    };
    return (!originalShown_ || settled(left_)) && settled(right_);
}

void PreviewTile::ConvertPiece(Side& side)
{
    const int total = pieceColumns_ * pieceRows_;
    side.cursor = (side.cursor + 1) % total;
    const int column = side.cursor % pieceColumns_, row = side.cursor / pieceColumns_;
    // The piece size is spread evenly over the grid rather than fixed at 512. 1300 pixels in 3
    // columns give 434-wide pieces, and the last one is clipped to 432 by the intersection.
    const int pw = (displaySize_.x + pieceColumns_ - 1) / pieceColumns_;
    const int ph = (displaySize_.y + pieceRows_ - 1) / pieceRows_;
    const wxRect piece = wxRect(column * pw, row * ph, pw, ph).Intersect(wxRect(displaySize_));
    // Without an image or a bitmap, only the cursor moves.
    if (!side.image || !side.bitmap)
        return;
    if (displayHelper_)
        displayHelper_->Draw(*side.bitmap, *side.image, piece);
    if (!side.scaled)
        return;
    const wxSize scaled = side.scaled->GetSize();
    // The scaled copy is rebuilt from the whole bitmap after each piece.
    wxImage image = side.bitmap->ConvertToImage();
    image.Rescale(scaled.x, scaled.y, wxIMAGE_QUALITY_HIGH);
    *side.scaled = wxBitmap(image);
}

void PreviewTile::SetColourView(int colourView)
{
    if (colourView == colourView_)
        return;
    colourView_ = colourView;
    // The bitmaps are kept, so the tile still shows its old pixels until the new pieces arrive.
    left_.image.reset();
    right_.image.reset();
}

wxColour PreviewTile::GetSourceColour(wxPoint point)
{
    // The worker writes a block's pixels while it is in progress.
    if (!left_.block || left_.block->IsInProgress())
        return wxColour();
    // At zoom num n one source pixel covers n by n display pixels. The top-left one is read.
    wxImage scratch(zoomNum_, zoomNum_, true);
    const wxRect pixel(point, wxSize(1, 1));
    left_.block->Render(&scratch, &pixel, zoomNum_, zoomDen_, 0);
    return wxColour(scratch.GetRed(0, 0), scratch.GetGreen(0, 0), scratch.GetBlue(0, 0), 255);
}

bool PreviewTile::GetSourcePixel(wxPoint point, short values[4])
{
    // Returns false while the worker is writing the block.
    return left_.block && !left_.block->IsInProgress() && left_.block->GetPixel(point, values, false);
}

bool PreviewTile::GetEffectPixel(wxPoint point, short values[4])
{
    return right_.block && !right_.block->IsInProgress() && right_.block->GetPixel(point, values, false);
}
