#include "preview/PreviewTile.h"

#include "preview/FullImageBufferSet.h"
#include "preview/PreviewBuffer.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewBufferPS.h"
#include "preview/PreviewTileOwner.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/SkinBitmaps.h"

#include <algorithm>
#include <wx/event.h>

wxIMPLEMENT_DYNAMIC_CLASS(PreviewTile, PreviewBufferLink);

namespace
{
constexpr int PieceSize = 512;
// Waits in the scheduler's cost units beyond which the coarse result stands in: in a grey or
// channel view already from a short wait, since the stand-in differs less there.
constexpr int ChannelViewWait = 9;
constexpr int ColourViewWait = 80;

wxSize Scaled(wxSize size, double scale)
{
    return wxSize(int(size.x * scale + 0.5), int(size.y * scale + 0.5));
}
} // namespace

PreviewTile::PreviewTile() = default;

PreviewTile::PreviewTile(PreviewTileOwner* owner, const wxRect& rect, int zoomNum, int zoomDen,
                         double printScale, PreviewBuffer* leftBlock, PreviewBuffer* rightBlock,
                         PreviewBuffer* alphaBlock, FullImageBufferSet* set, BitmapHelper* displayHelper,
                         int colourView)
    : m_zoomNum(zoomNum), m_zoomDen(zoomDen), m_printScale(printScale), m_alphaBlock(alphaBlock),
      m_hasAlpha(alphaBlock != nullptr), m_rect(rect),
      m_displaySize((rect.width + zoomDen - 1) / zoomDen * zoomNum,
                    (rect.height + zoomDen - 1) / zoomDen * zoomNum),
      m_colourView(colourView), m_owner(owner), m_displayHelper(displayHelper),
      m_pieceColumns((m_displaySize.x + PieceSize - 1) / PieceSize),
      m_pieceRows((m_displaySize.y + PieceSize - 1) / PieceSize)
{
    m_left.block = leftBlock;
    m_right.block = rightBlock;
    for (PreviewBuffer* block : {leftBlock, rightBlock, alphaBlock})
        if (block)
            block->AddRef(this);
    if (set)
    {
        if (leftBlock && set->GetSourceBuffer())
        {
            m_left.fallback = set->GetSourceBuffer();
            m_left.fallback->AddRef(this);
        }
        if (rightBlock && set->GetFilteredBuffer())
        {
            m_right.fallback = set->GetFilteredBuffer();
            m_right.fallback->AddRef(this);
            m_rightFallbackGeneration = m_right.fallback->GetGeneration();
            // Held without a link: it only stands in once, when the side is first drawn.
            if (set->GetSourceBuffer())
            {
                m_originalFallback = set->GetSourceBuffer();
                m_originalFallback->AddRef(nullptr);
            }
        }
        // Held without a link: the tile does not redraw when the coarse mask changes.
        if (alphaBlock && set->GetMaskBuffer())
        {
            m_alphaFallback = set->GetMaskBuffer();
            m_alphaFallback->AddRef(nullptr);
        }
    }
    RenderLeft();
    RenderRight();
}

PreviewTile::~PreviewTile()
{
    for (PreviewBuffer* block : {m_left.block, m_right.block, m_alphaBlock})
        if (block)
            block->Release(this);
    ReleaseFallbacks();
}

void PreviewTile::ReleaseFallbacks()
{
    if (m_left.fallback)
        m_left.fallback->Release(this);
    if (m_right.fallback)
        m_right.fallback->Release(this);
    if (m_alphaFallback)
        m_alphaFallback->Release(nullptr);
    if (m_originalFallback)
        m_originalFallback->Release(nullptr);
    m_left.fallback = m_right.fallback = m_alphaFallback = m_originalFallback = nullptr;
}

void PreviewTile::OnBufferChanged(PreviewBuffer* buffer, int code)
{
    if (!buffer)
        return;
    if (code == 1)
    {
        if (buffer == m_left.fallback || buffer == m_right.fallback)
            ReleaseFallbacks();
        return;
    }
    if (code != 0)
        return;
    const bool alpha = buffer == m_alphaFallback || buffer == m_alphaBlock;
    if (alpha || buffer == m_right.fallback || buffer == m_right.block)
        RenderRight();
    if (alpha || buffer == m_left.fallback || buffer == m_left.block)
        RenderLeft();
}

bool PreviewTile::RenderLeft()
{
    return RenderSide(m_left, false);
}

bool PreviewTile::RenderRight()
{
    return RenderSide(m_right, true);
}

bool PreviewTile::RenderSide(Side& side, bool right)
{
    if (!side.block)
        return false;
    bool fresh = false;
    if (!side.image)
    {
        side.image = std::make_unique<wxImage>(m_displaySize, false);
        if (m_hasAlpha)
            side.image->InitAlpha();
        fresh = true;
    }
    bool changed = fresh;
    changed |= RenderColour(side, right, fresh);
    if (m_hasAlpha)
        changed |= RenderAlphaLayer(side, fresh);
    if (!changed)
        return false;
    if (!side.bitmap)
    {
        side.bitmap = std::make_unique<wxBitmap>(MakeRgbaBitmap(m_displaySize.x, m_displaySize.y));
        ClearAlphaBitmap(*side.bitmap);
        if (!side.scaled)
        {
            const wxSize size = Scaled(m_displaySize, m_printScale);
            side.scaled = size == m_displaySize ? std::make_unique<wxBitmap>(*side.bitmap)
                                                : std::make_unique<wxBitmap>(size.x, size.y);
        }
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
        const bool standIn = fresh || (wait > ChannelViewWait && m_colourView != 0) || wait > ColourViewWait;
        PreviewBuffer* fallback = side.fallback;
        if ((fallback->GetGeneration() != m_rightFallbackGeneration || fresh) && fallback->IsReady() &&
            standIn)
        {
            Draw(side, fallback);
            m_rightFallbackGeneration = fallback->GetGeneration();
            drawn = true;
        }
        else if (fresh && !drawn && m_originalFallback && m_originalFallback->IsReady())
        {
            // No filtered pixels at all yet: the picture as it is, never an empty side.
            Draw(side, m_originalFallback);
            drawn = true;
        }
        return drawn;
    }
    // Without a stand-in a filtered block is still left to the scheduler's worker: computing it
    // here would run the filter a second time beside the worker.
    if (right && m_owner && m_owner->HasScheduler())
    {
        if (changedBlock && block->IsReady())
        {
            Draw(side, block);
            drawn = true;
        }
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
    PreviewBuffer* block = m_alphaBlock;
    const bool changedBlock = block->GetGeneration() != side.alphaGeneration || fresh;
    if (m_alphaFallback)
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
            if (fresh && m_alphaFallback->IsReady())
            {
                DrawAlpha(side, m_alphaFallback);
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
    return m_owner ? m_owner->RequestBuffer(block) : 0;
}

void PreviewTile::Draw(Side& side, PreviewBuffer* from)
{
    from->Render(side.image.get(), &m_rect, m_zoomNum, m_zoomDen, m_colourView);
    if (from == side.block)
        side.generation = from->GetGeneration();
}

void PreviewTile::DrawAlpha(Side& side, PreviewBuffer* from)
{
    from->RenderAlpha(side.image->GetAlpha(), 1, side.image->GetWidth(), m_rect, 0, m_zoomNum, m_zoomDen);
    if (from == m_alphaBlock)
        side.alphaGeneration = from->GetGeneration();
}

void PreviewTile::PostPiece()
{
    if (!m_owner)
        return;
    auto* event = new wxCommandEvent(wxEVT_COMMAND_ENTER, TilePieceEventId);
    event->SetEventObject(this);
    wxQueueEvent(m_owner->GetPieceHandler(), event);
}

bool PreviewTile::RenderNextPiece()
{
    const int total = m_pieceColumns * m_pieceRows;
    if (total <= 0)
        return false;
    Side* side = m_left.stop >= 0 ? &m_left : m_right.stop >= 0 ? &m_right : nullptr;
    if (!side)
        return false;
    ConvertPiece(*side);
    bool more = true;
    if (side->cursor == side->stop)
    {
        side->stop = -1;
        if (m_owner)
            m_owner->RefreshImageRect(m_rect);
        more = side == &m_left && m_right.stop >= 0;
    }
    if (more)
        PostPiece();
    return more;
}

void PreviewTile::ConvertPiece(Side& side)
{
    const int total = m_pieceColumns * m_pieceRows;
    side.cursor = (side.cursor + 1) % total;
    const int column = side.cursor % m_pieceColumns, row = side.cursor / m_pieceColumns;
    const int pw = (m_displaySize.x + m_pieceColumns - 1) / m_pieceColumns;
    const int ph = (m_displaySize.y + m_pieceRows - 1) / m_pieceRows;
    const wxRect piece = wxRect(column * pw, row * ph, pw, ph).Intersect(wxRect(m_displaySize));
    if (!side.image || !side.bitmap)
        return;
    if (m_displayHelper)
        m_displayHelper->Draw(*side.bitmap, *side.image, piece);
    const wxSize scaled = Scaled(m_displaySize, m_printScale);
    if (scaled == m_displaySize)
    {
        // At print scale 1 the scaled bitmap is the bitmap itself.
        *side.scaled = *side.bitmap;
        return;
    }
    wxImage image = side.bitmap->ConvertToImage();
    image.Rescale(scaled.x, scaled.y, wxIMAGE_QUALITY_HIGH);
    *side.scaled = wxBitmap(image);
}

void PreviewTile::SetColourView(int colourView)
{
    if (colourView == m_colourView)
        return;
    m_colourView = colourView;
    m_left.image.reset();
    m_right.image.reset();
}

wxColour PreviewTile::GetSourceColour(wxPoint point)
{
    if (!m_left.block)
        return wxColour();
    wxImage scratch(m_zoomNum, m_zoomNum, true);
    const wxRect pixel(point, wxSize(1, 1));
    m_left.block->Render(&scratch, &pixel, m_zoomNum, m_zoomDen, 0);
    return wxColour(scratch.GetRed(0, 0), scratch.GetGreen(0, 0), scratch.GetBlue(0, 0), 255);
}

bool PreviewTile::GetSourcePixel(wxPoint point, short values[4])
{
    return m_left.block && m_left.block->GetPixel(point, values, false);
}

bool PreviewTile::GetEffectPixel(wxPoint point, short values[4])
{
    // The worker writes the block's pixels while it is in progress.
    return m_right.block && !m_right.block->IsInProgress() && m_right.block->GetPixel(point, values, false);
}
