// The preview's grid of blocks and tiles over the visible part of the image.
#include "host/interface/FilterRecord.h"
#include "preview/FilterData.h"
#include "preview/FilterObject.h"
#include "preview/FilterThreadManager.h"
#include "preview/Preview.h"
#include "preview/PreviewBufferPS.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/BitmapHelper.h"
#include "widgets/draw/ColourConverterSimple.h"

#include <algorithm>

namespace
{
// One cell is this many display pixels per side; a block at downsampling s spans CellPixels·s
// image pixels, so Cell(4) is 2048 by 2048 yet still stores 512 by 512 pixels.
constexpr int CellPixels = 512;

wxSize Cell(int scale)
{
    return wxSize(CellPixels * scale, CellPixels * scale);
}

// The first block of the list that holds both corners of the cell.
PreviewBuffer* BlockFor(const std::list<PreviewBuffer*>& list, const wxRect& cell)
{
    // The first block in list order wins; a cell that no block contains gives null, and the tile
    // then has no block for that side.
    for (PreviewBuffer* block : list)
        if (block->GetRect().Contains(cell))
            return block;
    return nullptr;
}
} // namespace

// The old scales are kept so a full rebuild can tell whether blocks at the same scale may survive.
// Blocks and tiles missing from the view are created only after the releases, and a tile is never
// larger than a block cell.
void Preview::Rebuild(bool full)
{
    if (!m_hasImage)
        return;
    const int bufferScale = m_bufferScale;
    // With the effect on the filter picks the block scale for the zoom; otherwise blocks are
    // stored at the zoom denominator.
    m_bufferScale = m_effectOn ? m_filter->GetFilterScale(m_zoomDen) : m_zoomDen;
    wxSize imageCell = Cell(m_bufferScale);
    // A filter that needs the whole image gets a single block the size of the image.
    if (m_effectOn && m_filter->UsesFixedBlockSize())
        imageCell = m_imageSize;
    // Example: zoomDen 2 gives a 1024 tile, but a filter scale of 1 makes imageCell 512, so the
    // tile shrinks to 512.
    wxSize tile = Cell(m_zoomDen);
    tile.DecTo(imageCell);
    wxSize maskCell = Cell(1);
    const int maskScale = m_maskScale;
    if (m_hasMask)
    {
        m_maskScale = m_maskFilter ? m_maskFilter->GetFilterScale(m_zoomDen) : m_zoomDen;
        maskCell = m_maskFilter && m_maskFilter->UsesFixedBlockSize() ? m_imageSize : Cell(m_maskScale);
        tile.DecTo(maskCell);
    }

    if (full)
    {
        // Tiles go first so that they stop referencing the blocks released next.
        ClearTiles();
        // False when the scheduler kept some block; the filter data must then outlive this call
        // and is handed over instead of deleted.
        const bool released = ReleaseImageBuffers(true);
        // Mask blocks survive a full rebuild when their scale is unchanged.
        if (m_hasMask && m_maskScale != maskScale)
            ReleaseMaskBuffers(true);
        UpdateFilterData(released);
    }
    else
    {
        // Tiles within one tile of the view, clipped to the filter rectangle, are kept so a short
        // scroll back reuses them.
        wxRect keep = m_visibleRect;
        keep.Inflate(tile.x, tile.y);
        DropTilesOutside(keep.Intersect(m_filterRect));
        // A partial release sweeps only blocks no tile references.
        ReleaseImageBuffers(false);
        ReleaseMaskBuffers(false);
    }

    // aligned is passed to CellRect whenever the blocks' scale differs from the zoom denominator.
    CreateImageBlocks(imageCell, m_bufferScale != m_zoomDen);
    if (m_hasMask)
        CreateMaskBlocks(maskCell, m_maskScale != m_zoomDen);
    // Tiles are created after the blocks so BlockFor can find blocks for them.
    CreateTiles(tile);

    if (full)
    {
        // Kept blocks are swept only after the new tiles hold references, so blocks still in view
        // stay and the rest go.
        if (m_bufferScale == bufferScale)
            ReleaseImageBuffers(false);
        if (m_hasMask && m_maskScale == maskScale)
            ReleaseMaskBuffers(false);
    }
    UpdateVisibleTiles();
}

// Filter data belongs to one block scale. When the scale changes, the old data is deleted if the
// blocks were all deleted or there is no scheduler; otherwise the scheduler receives it, since a
// running job may still read it.
void Preview::UpdateFilterData(bool force)
{
    if (!m_effectOn || !m_hasImage)
        return;
    if (m_filterData && m_filterData->GetScale() != m_bufferScale)
    {
        if (force || !m_threadManager)
            delete m_filterData;
        else
            m_threadManager->SetDeferredData(m_filterData);
        m_filterData = nullptr;
    }
    if (!m_filterData)
        m_filterData = m_filter->CreateFilterData(m_bufferScale);
}

namespace
{
// The visible cells that no block of the list covers yet, row by row.
std::vector<wxPoint> MissingCells(const wxRect& filter, const wxRect& visible, wxSize cell, int zoomDen,
                                  const std::list<PreviewBuffer*>& existing, CellRange* range)
{
    *range = VisibleCells(filter, visible, cell);
    std::vector<wxPoint> missing;
    if (range->IsEmpty())
        return missing;
    // covered is a row-major flag per cell of the range; columns 2..4 and rows 1..2 give six
    // flags, and cell (3, 2) is index (2-1)·3 + (3-2) = 4.
    const int columns = range->last.x - range->first.x + 1;
    std::vector<bool> covered(size_t(columns) * (range->last.y - range->first.y + 1));
    for (PreviewBuffer* block : existing)
    {
        wxPoint found;
        // Each existing block marks at most the one cell FindCoveredCell reports.
        if (FindCoveredCell(filter, cell, zoomDen, *range, block->GetRect(), &found))
            covered[size_t(found.y - range->first.y) * columns + (found.x - range->first.x)] = true;
    }
    for (int row = range->first.y; row <= range->last.y; ++row)
        for (int column = range->first.x; column <= range->last.x; ++column)
            if (!covered[size_t(row - range->first.y) * columns + (column - range->first.x)])
                missing.emplace_back(column, row);
    return missing;
}
} // namespace

// With the effect off a cell gets one source block; with it on, a source block over the filter's
// source rectangle plus a filtered block that reads it. Coverage is checked against whichever list
// the view shows.
void Preview::CreateImageBlocks(wxSize cell, bool aligned)
{
    CellRange range;
    const int mode = m_record->imageMode;
    for (const wxPoint& c : MissingCells(m_filterRect, m_visibleRect, cell, m_zoomDen,
                                         m_effectOn ? m_filteredBuffers : m_sourceBuffers, &range))
    {
        const wxRect rect = CellRect(m_filterRect, cell, c.x, c.y, m_zoomDen, aligned, range);
        if (!m_effectOn)
        {
            // The host delivers full-resolution pixels whatever rate is asked for, so a block at a
            // reduced scale averages them down itself.
            auto* source = new PreviewBufferPS(rect, m_bufferScale, 0, mode, m_record, true);
            if (m_converter)
                source->EnableRGBCache(m_converter);
            m_sourceBuffers.push_back(source);
            continue;
        }
        wxRect sourceRect;
        m_filter->GetSourceRect(&sourceRect, rect, m_bufferScale);
        auto* source =
            new PreviewBufferPS(sourceRect, m_bufferScale, m_filter->GetBufferLayout(), mode, m_record, true);
        // When the filter cannot handle the host's mode, the source keeps a working copy in the
        // filter's own mode.
        if (!m_filter->SupportsImageMode(mode))
            source->SetWorkingMode(m_filter->GetImageMode(), m_converter);
        m_sourceBuffers.push_back(source);
        PreviewBuffer* filtered = m_filter->CreateFilteredBuffer(rect, m_bufferScale, mode, sourceRect,
                                                                 source, m_filterData, m_converter);
        m_filteredBuffers.push_back(filtered);
        // Both sides get an RGB cache so either can be displayed.
        if (m_converter)
        {
            source->EnableRGBCache(m_converter);
            filtered->EnableRGBCache(m_converter);
        }
    }
}

// Mask blocks follow the image's rules at the mask scale; without a mask filter a plain host block
// is the mask itself.
void Preview::CreateMaskBlocks(wxSize cell, bool aligned)
{
    CellRange range;
    for (const wxPoint& c : MissingCells(m_filterRect, m_visibleRect, cell, m_zoomDen, m_maskBuffers, &range))
    {
        const wxRect rect = CellRect(m_filterRect, cell, c.x, c.y, m_zoomDen, aligned, range);
        if (!m_maskFilter)
        {
            m_maskBuffers.push_back(new PreviewBufferPS(rect, m_maskScale, m_record, true));
            continue;
        }
        wxRect sourceRect;
        m_maskFilter->GetSourceRect(&sourceRect, rect, m_maskScale);
        auto* source = new PreviewBufferPS(sourceRect, m_maskScale, m_record, true);
        m_maskSourceBuffers.push_back(source);
        m_maskBuffers.push_back(m_maskFilter->CreateFilteredBuffer(rect, m_maskScale, 1, sourceRect, source,
                                                                   nullptr, m_converter));
    }
}

// Runs under the tile mutex. A place that already has a tile with the same rectangle is skipped;
// each side of a new tile gets the block containing its cell, the mask only when there is a mask.
void Preview::CreateTiles(wxSize tile)
{
    wxMutexLocker lock(m_tileMutex);
    for (const TilePlace& place : PlanTiles(m_filterRect, m_visibleRect, tile, m_zoomNum, m_zoomDen))
    {
        const bool exists = std::any_of(m_tiles.begin(), m_tiles.end(),
                                        [&](PreviewTile* t) { return t->GetRect() == place.rect; });
        if (exists)
            continue;
        const CellRange range = VisibleCells(m_filterRect, m_visibleRect, tile);
        const wxRect cell = CellRect(m_filterRect, tile, place.cell.x, place.cell.y, m_zoomDen, false, range);
        m_tiles.push_back(new PreviewTile(this, place.rect, m_zoomNum, m_zoomDen, m_printFactor,
                                          BlockFor(m_sourceBuffers, cell), BlockFor(m_filteredBuffers, cell),
                                          m_hasMask ? BlockFor(m_maskBuffers, cell) : nullptr, m_fullImageSet,
                                          m_bitmapHelper.get(), m_colourView));
    }
}

void Preview::ClearTiles()
{
    wxMutexLocker lock(m_tileMutex);
    for (PreviewTile* tile : m_tiles)
        delete tile;
    m_tiles.clear();
}

// A tile is deleted only when it shares no pixel with keep.
void Preview::DropTilesOutside(const wxRect& keep)
{
    wxMutexLocker lock(m_tileMutex);
    m_tiles.remove_if(
        [&keep](PreviewTile* tile)
        {
            if (tile->GetRect().Intersects(keep))
                return false;
            delete tile;
            return true;
        });
}

// False when the scheduler keeps the block; without a scheduler every block is deleted at once.
bool Preview::DeleteBuffer(PreviewBuffer* buffer)
{
    // A block the scheduler still uses is deleted by it once its job is done.
    if (m_threadManager && !m_threadManager->ForgetBuffer(buffer))
        return false;
    delete buffer;
    return true;
}

// Referenced blocks stay in the list; the result is false if any removed block went to the
// scheduler.
bool Preview::SweepBuffers(BufferList& list)
{
    bool all = true;
    list.remove_if(
        [&](PreviewBuffer* block)
        {
            if (block->IsReferenced())
                return false;
            all &= DeleteBuffer(block);
            return true;
        });
    return all;
}

// Empties the list whatever the references.
bool Preview::ReleaseList(BufferList& list)
{
    bool all = true;
    for (PreviewBuffer* block : list)
        all &= DeleteBuffer(block);
    list.clear();
    return all;
}

bool Preview::ReleaseImageBuffers(bool all)
{
    if (all)
    {
        // Stored first so both lists are released; one && would skip the sources whenever a
        // filtered block went to the scheduler.
        const bool filtered = ReleaseList(m_filteredBuffers);
        return ReleaseList(m_sourceBuffers) && filtered;
    }
    // Sources go only after the filtered blocks that read them.
    return SweepBuffers(m_filteredBuffers) && SweepBuffers(m_sourceBuffers);
}

bool Preview::ReleaseMaskBuffers(bool all)
{
    if (all)
    {
        const bool masks = ReleaseList(m_maskBuffers);
        return ReleaseList(m_maskSourceBuffers) && masks;
    }
    // Mask sources are swept only when every removed mask block was deleted, since a block left to
    // the scheduler may still read its source.
    return SweepBuffers(m_maskBuffers) && SweepBuffers(m_maskSourceBuffers);
}

void Preview::ReleaseAll()
{
    ClearTiles();
    const bool released = ReleaseImageBuffers(true);
    ReleaseMaskBuffers(true);
    if (m_filterData)
    {
        if (released || !m_threadManager)
            delete m_filterData;
        else
            m_threadManager->SetDeferredData(m_filterData);
        m_filterData = nullptr;
    }
}

// Enqueues, then asks the scheduler to start work, returning the wait Enqueue estimated.
int Preview::RequestBuffer(PreviewBuffer* buffer)
{
    if (!m_threadManager)
        return 0;
    const int wait = m_threadManager->Enqueue(buffer);
    m_threadManager->Schedule();
    return wait;
}

void Preview::InvalidateBuffers(bool refresh)
{
    // Marked dirty without recomputing; the old pixels stay shown.
    for (PreviewBuffer* block : m_filteredBuffers)
        block->Invalidate(false);
    UpdateVisibleTiles();
    if (refresh)
        RefreshImageArea();
}

void Preview::UpdateVisibleTiles()
{
    for (PreviewTile* tile : m_tiles)
    {
        if (!tile->GetRect().Intersects(m_visibleRect))
            continue;
        // View modes outside the Original..SeparatorKept range render neither side; Original
        // renders the left side only.
        const bool known =
            m_viewMode >= PreviewViewMode::Original && m_viewMode <= PreviewViewMode::SeparatorKept;
        if (known)
            tile->RenderLeft();
        if (known && m_viewMode != PreviewViewMode::Original)
            tile->RenderRight();
    }
}
