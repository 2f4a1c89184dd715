/*
 * Builds and tears down the whole-image blocks for one scale. The constructor computes the source
 * and mask at once on the calling thread, then creates the filtered blocks uncomputed, all reading
 * the shared source_ and data_. Preparation packs copies of the filter, record, source pointer,
 * rectangle, scale and converter into a closure so the filter's preparation can run on another
 * thread, and PrepareFilter runs that closure on the spot. The destructor warns linked parties,
 * offers each scheduled block to the manager, deletes those it releases, and passes the filter
 * data on when any block is left behind.
 */
#include "preview/FullImageBufferSet.h"

#include "engine/interface/FilterRecord.h"
#include "preview/FilterData.h"
#include "preview/FilterObject.h"
#include "preview/FilterThreadManager.h"
#include "preview/PreviewBufferFiltered.h"
#include "preview/PreviewBufferPS.h"

#include <memory>
#include <vector>

FullImageBufferSet::FullImageBufferSet(FilterRecord* record, ColourConverter* converter,
                                       FilterObjectPreview* filter, int scale, FilterThreadManager* manager,
                                       bool withSecond)
    : filter_(filter), record_(record), manager_(manager), scale_(scale), converter_(converter)
{
    // The source rectangle starts as the filter rectangle and takes the filter's request when
    // there is one; without a filter the layout stays 0.
    const qorRect filterRect = GetRecordFilterRect(record);
    rect_ = wxRect(filterRect.x, filterRect.y, filterRect.width, filterRect.height);
    wxRect sourceRect = rect_;
    int layout = 0;
    if (filter_ != nullptr)
    {
        filter_->GetSourceRect(&sourceRect, rect_, scale_);
        layout = filter_->GetBufferLayout();
    }
    // The source gets the filter's layout and the record's image mode; the mask is built without
    // either.
    source_ = new PreviewBufferPS(sourceRect, scale_, layout, record->imageMode, record, true);
    if (converter_ != nullptr)
        source_->EnableRGBCache(converter_);
    mask_ = new PreviewBufferPS(sourceRect, scale_, record, true);
    // Both are computed synchronously before any filter work, so the filter's preparation and the
    // filtered blocks read pixels that are already there.
    source_->BeginCompute();
    source_->Compute();
    source_->FinishCompute();
    mask_->BeginCompute();
    mask_->Compute();
    // Without a filter the set holds only source and mask; filtered_, secondFiltered_ and data_
    // stay null, and Invalidate and the destructor test for that.
    if (filter_ == nullptr)
        return;

    // The source switches to the filter's working mode only when the filter cannot take the
    // record's mode, and the converter does the conversion.
    if (!filter_->SupportsImageMode(record->imageMode))
        source_->SetWorkingMode(filter_->GetImageMode(), converter_);
    filter_->PrepareSource(source_, 0);
    data_ = filter_->CreateFilterData(scale_);
    // Each filtered block covers the filter rectangle with the widened source rectangle and reads
    // the shared source_ and data_; the set owns every block it makes.
    auto make = [&]
    {
        return static_cast<PreviewBufferFiltered*>(filter_->CreateFilteredBuffer(
            rect_, scale_, record->imageMode, sourceRect, source_, data_, converter_));
    };
    // The filtered blocks wait until the filter is prepared: filtered now, they would hold a result
    // the filter cannot give yet (black, for the engine, until its grid stands). The scheduler
    // prepares and computes the first as its priority block; the tiles show the source meanwhile.
    filtered_ = make();
    if (converter_ != nullptr)
        filtered_->EnableRGBCache(converter_);
    // The second block exists only on request and, unlike the first, gets no RGB cache here.
    if (withSecond)
    {
        secondFiltered_ = make();
        secondFiltered_->SetSecondFiltered(true);
    }
}

FullImageBufferSet::~FullImageBufferSet()
{
    // Every linked party hears GoingAway for all four blocks before any of them is deleted.
    for (PreviewBuffer* buffer :
         {static_cast<PreviewBuffer*>(filtered_), static_cast<PreviewBuffer*>(secondFiltered_),
          static_cast<PreviewBuffer*>(source_), static_cast<PreviewBuffer*>(mask_)})
        if (buffer != nullptr)
            buffer->NotifyLinks(BufferChange::GoingAway);
    bool leftToManager = false;
    // Filtered blocks go before the source they hold a reference on.
    for (PreviewBuffer* buffer :
         {static_cast<PreviewBuffer*>(filtered_), static_cast<PreviewBuffer*>(secondFiltered_),
          static_cast<PreviewBuffer*>(source_)})
    {
        if (buffer == nullptr)
            continue;
        // False from ForgetBuffer means the block is in a job and the manager deletes it when that
        // job completes; without a manager every block is deleted here.
        if (manager_ != nullptr && !manager_->ForgetBuffer(buffer))
            leftToManager = true;
        else
            delete buffer;
    }
    // The mask is never offered to the manager and is always deleted here.
    delete mask_;
    // A block left to the manager still reads the filter data, so the data is handed over instead
    // of deleted.
    if (leftToManager)
        manager_->SetDeferredData(data_);
    else
        delete data_;
}

void FullImageBufferSet::Invalidate()
{
    if (filtered_ != nullptr)
        filtered_->Invalidate(false);
    if (secondFiltered_ != nullptr)
        secondFiltered_->Invalidate(false);
}

namespace
{
// What the preparation reads: the filter, the record and the set's source block, never the set
// itself, so that it may run on the worker while the set goes away (the manager then keeps the
// source block until the job has ended).
struct FilterPreparation
{
    // Plain pointers and values copied from the set, so a copy of this struct reads nothing
    // through the set.
    FilterObjectPreview* filter;
    FilterRecord* record;
    PreviewBufferPS* source;
    wxRect rect;
    int scale;
    ColourConverter* converter;

    // Makes a fresh block like source_: computed from the record, converted to the filter's
    // working mode when needed. The caller owns it.
    PreviewBufferPS* Block(const wxRect& area, int blockScale) const
    {
        auto* block =
            new PreviewBufferPS(area, blockScale, filter->GetBufferLayout(), record->imageMode, record, true);
        block->BeginCompute();
        block->Compute();
        if (!filter->SupportsImageMode(record->imageMode))
            block->SetWorkingMode(filter->GetImageMode(), converter);
        return block;
    }

    void Run() const
    {
        for (;;)
        {
            wxRect* regions = nullptr;
            int regionScale = scale;
            int count = 1;
            bool blockwise = false;
            // The filter fills regions, their scale, their count and whether it wants them cut
            // into a grid; regions is owned here whatever the result, and a non-zero result ends
            // preparation without feeding anything.
            const int result =
                filter->GetPrepareRequest(scale, true, &regions, &regionScale, &count, &blockwise);
            const std::unique_ptr<wxRect[]> owned(regions);
            if (result != 0)
                return;
            // One region at the set's own scale is served by the already computed source.
            if (regionScale == scale && count == 1)
            {
                filter->PrepareSource(source, 0);
                return;
            }
            // A blockwise request at 1:1 is cut into 512-pixel cells, rounded up. For example, a
            // 1300×600 region gives 3 columns and 2 rows, so 6 blocks indexed i*columns+j out of
            // 6. The cells are laid from the origin and clipped to the filter rectangle.
            if (blockwise && count == 1 && regionScale == 1 && regions != nullptr)
            {
                const int columns = (regions[0].width + 511) / 512;
                const int rows = (regions[0].height + 511) / 512;
                bool finished = true;
                for (int i = 0; i < rows; ++i)
                    for (int j = 0; j < columns; ++j)
                    {
                        const std::unique_ptr<PreviewBufferPS> block(
                            Block(wxRect(512 * j, 512 * i, 512, 512).Intersect(rect), 1));
                        // Each block is freed right after PrepareBlock; when the filter clears
                        // finished, the whole request is asked for again.
                        filter->PrepareBlock(block.get(), 0, columns * rows, i * columns + j, &finished);
                    }
                if (!finished)
                    continue;
                return;
            }
            // Otherwise every region is computed at the requested scale and passed in one call;
            // with no regions the filter gets null and a count of 0.
            std::vector<std::unique_ptr<PreviewBufferPS>> blocks;
            std::vector<PreviewBufferPS*> pointers;
            for (int k = 0; k < count && regions != nullptr; ++k)
            {
                blocks.emplace_back(Block(regions[k], regionScale));
                pointers.push_back(blocks.back().get());
            }
            filter->PrepareRegions(pointers.empty() ? nullptr : pointers.data(), int(pointers.size()), 0,
                                   true);
            return;
        }
    }
};
} // namespace

// Runs the preparation on the calling thread; nothing happens without a filter.
void FullImageBufferSet::PrepareFilter()
{
    if (const std::function<void()> prepare = Preparation())
        prepare();
}

// The lambda captures its own FilterPreparation by value; the empty function returned without a
// filter is what PrepareFilter tests for.
std::function<void()> FullImageBufferSet::Preparation() const
{
    if (filter_ == nullptr)
        return {};
    const FilterPreparation preparation{filter_, record_, source_, rect_, scale_, converter_};
    return [preparation] { preparation.Run(); };
}
