#pragma once

#include <list>
#include <memory>
#include <wx/gdicmn.h>

class BitmapHelper;
class ColourConverterSimple;
class FilterData;
class FilterObjectPreview;
class FilterThreadManager;
class FullImageBufferSet;
class PreviewBuffer;
class PreviewTile;
class PreviewTileOwner;
class wxObject;
struct FilterRecord;

// Where the preview's blocks and display tiles live. Blocks (read from the image, filtered) and
// the tiles that show them exist for the visible cells only; what leaves the view is released.
// A block the worker is still computing goes to the thread manager, which deletes it when its
// job ends. GUI thread only.
class PreviewBlockGrid
{
public:
    // What the blocks and tiles are made from; the pointers outlive the grid.
    struct Sources
    {
        PreviewTileOwner* owner = nullptr;
        FilterRecord* record = nullptr;
        FilterObjectPreview* filter = nullptr;
        FilterObjectPreview* maskFilter = nullptr;
        ColourConverterSimple* converter = nullptr;
        FilterThreadManager* threadManager = nullptr;
        FullImageBufferSet* fullImageSet = nullptr;
        BitmapHelper* bitmapHelper = nullptr;
    };
    // The part of the image on show.
    struct View
    {
        wxRect filterRect, visibleRect;
        wxSize imageSize;
        int zoomNum = 1, zoomDen = 1;
        double printFactor = 1.0;
        int colourView = 0;
        bool originalShown = true;
    };
    using TileList = std::list<std::unique_ptr<PreviewTile>>;

    // Blocks and tiles cover cells of cellPixels display pixels square.
    PreviewBlockGrid(const Sources& sources, int cellPixels);
    ~PreviewBlockGrid();
    PreviewBlockGrid(const PreviewBlockGrid&) = delete;
    PreviewBlockGrid& operator=(const PreviewBlockGrid&) = delete;

    // The scales the first rebuild compares with, and the filter data of an image shown from the start.
    void Start(int zoomDen, bool hasImage);
    void SetFilter(FilterObjectPreview* filter, FullImageBufferSet* fullImageSet);
    bool HasFilter() const { return sources_.filter != nullptr; }
    void SetHasMask(bool hasMask) { hasMask_ = hasMask; }
    bool HasMask() const { return hasMask_; }
    bool HasScheduler() const { return sources_.threadManager != nullptr; }
    // When the scheduler goes away at the same time, every block can go at once.
    void ForgetScheduler() { sources_.threadManager = nullptr; }

    // A full rebuild follows zoom, size, filter and image changes; a partial one scrolling.
    void Rebuild(const View& view, bool full);
    void ReleaseAll();
    // Queues a block on the scheduler; the estimated wait, 0 without a scheduler.
    int RequestBuffer(PreviewBuffer* buffer);
    // Filtered blocks become stale; their tiles keep showing them until new ones arrive.
    void InvalidateFiltered();
    // Whether every tile that intersects the visible rectangle is settled.
    bool IsSettled(const wxRect& visible) const;
    // Renders the sides of the tiles that intersect the visible rectangle; the original's sides are
    // drawn from now on only when shown.
    void RenderVisible(const wxRect& visible, bool original, bool effect);
    void SetColourView(int colourView);

    const TileList& GetTiles() const { return tiles_; }
    // The tile that is the given object, or null once it is gone.
    PreviewTile* FindTile(const wxObject* object) const;
    size_t GetBlockCount() const { return sourceBlocks_.size() + filteredBlocks_.size(); }

private:
    using BlockList = std::list<std::unique_ptr<PreviewBuffer>>;

    void UpdateFilterData(bool force);
    void DropFilterData(bool force);
    void CreateImageBlocks(const View& view, wxSize cell, bool aligned);
    void CreateMaskBlocks(const View& view, wxSize cell, bool aligned);
    void CreateTiles(const View& view, wxSize tile);
    void DropTilesOutside(const wxRect& keep);
    bool ReleaseImageBlocks(bool all);
    bool ReleaseMaskBlocks(bool all);
    bool SweepBlocks(BlockList& list);
    bool ReleaseList(BlockList& list);
    bool DeleteBlock(std::unique_ptr<PreviewBuffer>& block);

    wxSize Cell(int scale) const { return wxSize(cellPixels_ * scale, cellPixels_ * scale); }

    Sources sources_;
    int cellPixels_;
    bool hasMask_ = false;
    int bufferScale_ = 1, maskScale_ = 1;
    std::unique_ptr<FilterData> filterData_;
    // Declared so that blocks go after the blocks that read them, and tiles first.
    BlockList sourceBlocks_, maskSourceBlocks_;
    BlockList filteredBlocks_, maskBlocks_;
    TileList tiles_;
};
