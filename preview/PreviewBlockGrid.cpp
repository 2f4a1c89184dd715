/*
 * Keeps the image-source, filtered and mask blocks and the display tiles for the visible part of
 * the filter rect. Rebuild derives cell sizes from the filter scale, drops or releases what is no
 * longer needed, creates blocks only for visible cells no block covers yet, and then creates tiles
 * that point at the first block holding their cell. Blocks the thread manager still works on are
 * handed to it rather than deleted. The filter data follows the buffer scale and goes to the
 * manager while blocks may still read it. Start seeds both scales and should come before the first
 * Rebuild.
 */
#include "preview/PreviewBlockGrid.h"

#include "engine/interface/FilterRecord.h"
#include "preview/FilterData.h"
#include "preview/FilterObject.h"
#include "preview/FilterThreadManager.h"
#include "preview/PreviewBufferPS.h"
#include "preview/PreviewGrid.h"
#include "preview/PreviewTile.h"
#include "widgets/draw/ColourConverterSimple.h"

#include <algorithm>

namespace
{
using BlockList = std::list<std::unique_ptr<PreviewBuffer>>;

// The first block of the list that holds both corners of the cell.
PreviewBuffer* BlockFor(const BlockList& list, const wxRect& cell)
{
    // A linear scan where the first match wins, so with overlapping blocks the earliest created
    // one is used; the tile is given nullptr when no block contains the cell.
    for (const auto& block : list)
        if (block->GetRect().Contains(cell))
            return block.get();
    return nullptr;
}

// The visible cells that no block of the list covers yet, row by row.
std::vector<wxPoint> MissingCells(const wxRect& filter, const wxRect& visible, wxSize cell, int zoomDen,
                                  const BlockList& existing, CellRange* range)
{
    *range = VisibleCells(filter, visible, cell);
    std::vector<wxPoint> missing;
    if (range->IsEmpty())
        return missing;
    const int columns = range->last.x - range->first.x + 1;
    // A row-major flag per visible cell; cell (column, row) sits at (row - first.y) * columns +
    // (column - first.x).
    std::vector<bool> covered(size_t(columns) * (range->last.y - range->first.y + 1));
    for (const auto& block : existing)
    {
        wxPoint found;
        // Each existing block marks at most the one cell FindCoveredCell reports, and blocks
        // outside the range mark nothing.
        if (FindCoveredCell(filter, cell, zoomDen, *range, block->GetRect(), &found))
            covered[size_t(found.y - range->first.y) * columns + (found.x - range->first.x)] = true;
    }
    // The cells come out row by row, left to right, which is the order in which new blocks are
    // created and later found by BlockFor.
    for (int row = range->first.y; row <= range->last.y; ++row)
        for (int column = range->first.x; column <= range->last.x; ++column)
            if (!covered[size_t(row - range->first.y) * columns + (column - range->first.x)])
                missing.emplace_back(column, row);
    return missing;
}
} // namespace

PreviewBlockGrid::PreviewBlockGrid(const Sources& sources, int cellPixels)
    : sources_(sources), cellPixels_(cellPixels)
{
}

PreviewBlockGrid::~PreviewBlockGrid()
{
    ReleaseAll();
}

void PreviewBlockGrid::Start(int zoomDen, bool hasImage)
{
    bufferScale_ = maskScale_ = zoomDen;
    if (hasImage)
        UpdateFilterData(true);
}

void PreviewBlockGrid::SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet)
{
    sources_.filter = filter;
    sources_.fullImageSet = fullImageSet;
}

void PreviewBlockGrid::Rebuild(const View& view, bool full)
{
    FilterObjectPreview* filter = sources_.filter;
    FilterObjectPreview* maskFilter = sources_.maskFilter;
    // The old scale is kept so that the full path can tell, after creating blocks, whether the
    // scale changed.
    const int bufferScale = bufferScale_;
    // Without a filter, blocks are made at the zoom denominator itself.
    bufferScale_ = filter ? filter->GetFilterScale(view.zoomDen) : view.zoomDen;
    wxSize imageCell = Cell(bufferScale_);
    // A filter with a fixed block size gets a single cell the size of the whole image.
    if (filter && filter->UsesFixedBlockSize())
        imageCell = view.imageSize;
    wxSize tile = Cell(view.zoomDen);
    // Each tile dimension is clamped to the block cell, so that a tile cell can lie inside one
    // block. For example, a 256 x 256 tile with a 128 x 512 image cell becomes 128 x 256.
    tile.DecTo(imageCell);
    wxSize maskCell = Cell(1);
    const int maskScale = maskScale_;
    if (hasMask_)
    {
        maskScale_ = maskFilter ? maskFilter->GetFilterScale(view.zoomDen) : view.zoomDen;
        maskCell = maskFilter && maskFilter->UsesFixedBlockSize() ? view.imageSize : Cell(maskScale_);
        tile.DecTo(maskCell);
    }

    // On a full rebuild all tiles and image blocks go, while mask blocks go only if the mask scale
    // changed. The filter data is rebuilt forcibly only when every image block was deleted at
    // once; otherwise the old data is deferred to the manager.
    if (full)
    {
        tiles_.clear();
        const bool released = ReleaseImageBlocks(true);
        if (hasMask_ && maskScale_ != maskScale)
            ReleaseMaskBlocks(true);
        UpdateFilterData(released);
    }
    else
    {
        // Tiles within one tile size of the visible rect, clipped to the filter rect, survive
        // scrolling; blocks no longer referenced are then swept.
        wxRect keep = view.visibleRect;
        keep.Inflate(tile.x, tile.y);
        DropTilesOutside(keep.Intersect(view.filterRect));
        ReleaseImageBlocks(false);
        ReleaseMaskBlocks(false);
    }

    // Blocks are aligned whenever their scale differs from the view's zoom denominator.
    CreateImageBlocks(view, imageCell, bufferScale_ != view.zoomDen);
    if (hasMask_)
        CreateMaskBlocks(view, maskCell, maskScale_ != view.zoomDen);
    CreateTiles(view, tile);

    // With an unchanged scale, the blocks no new tile references are swept once the tiles exist.
    if (full)
    {
        if (bufferScale_ == bufferScale)
            ReleaseImageBlocks(false);
        if (hasMask_ && maskScale_ == maskScale)
            ReleaseMaskBlocks(false);
    }
}

void PreviewBlockGrid::UpdateFilterData(bool force)
{
    if (!sources_.filter)
        return;
    // Data made for another scale is discarded, either at once or by deferral, and then recreated
    // below at the current buffer scale.
    if (filterData_ && filterData_->GetScale() != bufferScale_)
        DropFilterData(force);
    if (!filterData_)
        filterData_.reset(sources_.filter->CreateFilterData(bufferScale_));
}

// Filter data that a block under computation may still read goes to the manager with that block.
void PreviewBlockGrid::DropFilterData(bool force)
{
    // Without a manager, or when forced, the data is deleted now. Otherwise ownership passes to
    // the manager through release().
    if (force || !sources_.threadManager)
        filterData_.reset();
    else
        sources_.threadManager->SetDeferredData(filterData_.release());
}

void PreviewBlockGrid::CreateImageBlocks(const View& view, wxSize cell, bool aligned)
{
    FilterObjectPreview* filter = sources_.filter;
    FilterRecord* record = sources_.record;
    ColourConverterSimple* converter = sources_.converter;
    // The record must be set, since it is dereferenced here without a check.
    const int mode = record->imageMode;
    CellRange range;
    // Coverage is judged against the source blocks without a filter and against the filtered
    // blocks with one.
    for (const wxPoint& c : MissingCells(view.filterRect, view.visibleRect, cell, view.zoomDen,
                                         filter ? filteredBlocks_ : sourceBlocks_, &range))
    {
        const wxRect rect = CellRect(view.filterRect, cell, c.x, c.y, view.zoomDen, aligned, range);
        if (!filter)
        {
            // The host delivers full-resolution pixels whatever rate is asked for, so a block at a
            // reduced scale averages them down itself.
            auto source = std::make_unique<PreviewBufferPS>(rect, bufferScale_, 0, mode, record, true);
            if (converter)
                source->EnableRGBCache(converter);
            sourceBlocks_.push_back(std::move(source));
            continue;
        }
        wxRect sourceRect;
        filter->GetSourceRect(&sourceRect, rect, bufferScale_);
        auto source = std::make_unique<PreviewBufferPS>(sourceRect, bufferScale_, filter->GetBufferLayout(),
                                                        mode, record, true);
        // A source whose image mode the filter cannot take is converted to the filter's working
        // mode.
        if (!filter->SupportsImageMode(mode))
            source->SetWorkingMode(filter->GetImageMode(), converter);
        // The filtered block keeps raw pointers to the source and to the filter data, so both must
        // outlive it; the lists release filtered blocks before their sources.
        std::unique_ptr<PreviewBuffer> filtered(filter->CreateFilteredBuffer(
            rect, bufferScale_, mode, sourceRect, source.get(), filterData_.get(), converter));
        if (converter)
        {
            source->EnableRGBCache(converter);
            filtered->EnableRGBCache(converter);
        }
        sourceBlocks_.push_back(std::move(source));
        filteredBlocks_.push_back(std::move(filtered));
    }
}

void PreviewBlockGrid::CreateMaskBlocks(const View& view, wxSize cell, bool aligned)
{
    FilterObjectPreview* maskFilter = sources_.maskFilter;
    FilterRecord* record = sources_.record;
    CellRange range;
    for (const wxPoint& c :
         MissingCells(view.filterRect, view.visibleRect, cell, view.zoomDen, maskBlocks_, &range))
    {
        const wxRect rect = CellRect(view.filterRect, cell, c.x, c.y, view.zoomDen, aligned, range);
        if (!maskFilter)
        {
            // Without a mask filter, the mask block reads the record directly and has no separate
            // source.
            maskBlocks_.push_back(std::make_unique<PreviewBufferPS>(rect, maskScale_, record, true));
            continue;
        }
        wxRect sourceRect;
        maskFilter->GetSourceRect(&sourceRect, rect, maskScale_);
        auto source = std::make_unique<PreviewBufferPS>(sourceRect, maskScale_, record, true);
        // The mask's filtered block gets mode 1 and no filter data, and its source is kept in
        // maskSourceBlocks_.
        maskBlocks_.emplace_back(maskFilter->CreateFilteredBuffer(rect, maskScale_, 1, sourceRect,
                                                                  source.get(), nullptr, sources_.converter));
        maskSourceBlocks_.push_back(std::move(source));
    }
}

void PreviewBlockGrid::CreateTiles(const View& view, wxSize tile)
{
    for (const TilePlace& place :
         PlanTiles(view.filterRect, view.visibleRect, tile, view.zoomNum, view.zoomDen))
    {
        // Tiles kept from a non-full rebuild are not duplicated, because an existing tile with the
        // same rect is reused.
        const bool exists = std::any_of(tiles_.begin(), tiles_.end(),
                                        [&](const auto& t) { return t->GetRect() == place.rect; });
        if (exists)
            continue;
        const CellRange range = VisibleCells(view.filterRect, view.visibleRect, tile);
        const wxRect cell =
            CellRect(view.filterRect, tile, place.cell.x, place.cell.y, view.zoomDen, false, range);
        // The mask block is passed only when a mask exists; any block may be null if no block
        // holds the cell.
        tiles_.push_back(std::make_unique<PreviewTile>(
            sources_.owner, place.rect, view.zoomNum, view.zoomDen, view.printFactor,
            BlockFor(sourceBlocks_, cell), BlockFor(filteredBlocks_, cell),
            hasMask_ ? BlockFor(maskBlocks_, cell) : nullptr, sources_.fullImageSet, sources_.bitmapHelper,
            view.colourView, view.originalShown));
    }
}

void PreviewBlockGrid::DropTilesOutside(const wxRect& keep)
{
    tiles_.remove_if([&keep](const auto& tile) { return !tile->GetRect().Intersects(keep); });
}

bool PreviewBlockGrid::DeleteBlock(std::unique_ptr<PreviewBuffer>& block)
{
    // A block the scheduler still uses is deleted by it once its job is done.
    if (sources_.threadManager && !sources_.threadManager->ForgetBuffer(block.get()))
    {
        block.release();
        return false;
    }
    block.reset();
    return true;
}

bool PreviewBlockGrid::SweepBlocks(BlockList& list)
{
    bool all = true;
    list.remove_if(
        [&](std::unique_ptr<PreviewBuffer>& block)
        {
            // A block a tile still references stays in the list.
            if (block->IsReferenced())
                return false;
            // The &= operator does not short-circuit, so every unreferenced block is still removed
            // after a deferred one.
            all &= DeleteBlock(block);
            return true;
        });
    return all;
}

bool PreviewBlockGrid::ReleaseList(BlockList& list)
{
    bool all = true;
    // Every block is deleted or handed over, referenced or not.
    for (auto& block : list)
        all &= DeleteBlock(block);
    list.clear();
    return all;
}

bool PreviewBlockGrid::ReleaseImageBlocks(bool all)
{
    if (all)
    {
        // The filtered blocks are released first, and both lists are always emptied.
        const bool filtered = ReleaseList(filteredBlocks_);
        return ReleaseList(sourceBlocks_) && filtered;
    }
    // Sources go only after the filtered blocks that read them.
    return SweepBlocks(filteredBlocks_) && SweepBlocks(sourceBlocks_);
}

bool PreviewBlockGrid::ReleaseMaskBlocks(bool all)
{
    if (all)
    {
        const bool masks = ReleaseList(maskBlocks_);
        return ReleaseList(maskSourceBlocks_) && masks;
    }
    return SweepBlocks(maskBlocks_) && SweepBlocks(maskSourceBlocks_);
}

void PreviewBlockGrid::ReleaseAll()
{
    tiles_.clear();
    // The filter data is deleted at once only if every image block was; otherwise it is deferred
    // with them.
    const bool released = ReleaseImageBlocks(true);
    ReleaseMaskBlocks(true);
    if (filterData_)
        DropFilterData(released);
}

int PreviewBlockGrid::RequestBuffer(PreviewBuffer* buffer)
{
    // Without a manager, nothing is queued and the wait is 0.
    if (!sources_.threadManager)
        return 0;
    // Enqueue's value is returned after scheduling starts the work.
    const int wait = sources_.threadManager->Enqueue(buffer);
    sources_.threadManager->Schedule();
    return wait;
}

void PreviewBlockGrid::InvalidateFiltered()
{
    // Only the filtered blocks are invalidated, and the source pixels stay valid.
    for (const auto& block : filteredBlocks_)
        block->Invalidate(false);
}

void PreviewBlockGrid::RenderVisible(const wxRect& visible, bool original, bool effect)
{
    for (const auto& tile : tiles_)
    {
        // Every tile, even one off screen, takes the original flag, so that it is right when
        // scrolled into view; only visible tiles are rendered.
        tile->ShowOriginal(original);
        if (!tile->GetRect().Intersects(visible))
            continue;
        if (original)
            tile->RenderLeft();
        if (effect)
            tile->RenderRight();
    }
}

bool PreviewBlockGrid::IsSettled(const wxRect& visible) const
{
    // True when no visible tile is still waiting, and also true when there are no tiles.
    return std::all_of(tiles_.begin(), tiles_.end(),
                       [&](const auto& tile)
                       { return !tile->GetRect().Intersects(visible) || tile->IsSettled(); });
}

void PreviewBlockGrid::SetColourView(int colourView)
{
    for (const auto& tile : tiles_)
        tile->SetColourView(colourView);
}

PreviewTile* PreviewBlockGrid::FindTile(const wxObject* object) const
{
    // Matches by identity against the event's object; a tile that has since been dropped gives
    // nullptr.
    for (const auto& tile : tiles_)
        if (static_cast<const wxObject*>(tile.get()) == object)
            return tile.get();
    return nullptr;
}
