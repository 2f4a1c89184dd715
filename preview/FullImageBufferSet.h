#pragma once

#include <functional>

#include <wx/gdicmn.h>

class ColourConverter;
class FilterData;
class FilterObjectPreview;
class FilterThreadManager;
class PreviewBufferFiltered;
class PreviewBufferPS;
struct FilterRecord;

// The filter's view of the whole image at one coarse scale: source, mask, the filter's data and
// the filtered result (optionally a second one). Source and mask are computed at once on the GUI
// thread, with the scheduler idle; the filtered blocks only after the filter's preparation, by the
// scheduler (or by a caller that prepared it), so destruction leaves the block in work to it.
class FullImageBufferSet
{
public:
    FullImageBufferSet(FilterRecord* record, ColourConverter* converter, FilterObjectPreview* filter,
                       int scale, FilterThreadManager* manager, bool withSecond);
    ~FullImageBufferSet();
    FullImageBufferSet(const FullImageBufferSet&) = delete;
    FullImageBufferSet& operator=(const FullImageBufferSet&) = delete;

    void SetThreadManager(FilterThreadManager* manager) { manager_ = manager; }
    PreviewBufferPS* GetSourceBuffer() const { return source_; }
    PreviewBufferFiltered* GetFilteredBuffer() const { return filtered_; }
    PreviewBufferFiltered* GetSecondFilteredBuffer() const { return secondFiltered_; }
    PreviewBufferPS* GetMaskBuffer() const { return mask_; }
    FilterData* GetFilterData() const { return data_; }

    // Marks the filtered blocks for recomputation; a set without a filter has none.
    void Invalidate();
    // Feeds the filter what it asks for before it filters at this scale.
    void PrepareFilter();
    // The same, to be run later, on the scheduler's worker ahead of the filtered block; empty
    // without a filter.
    std::function<void()> Preparation() const;

private:
    wxRect rect_;
    FilterObjectPreview* filter_;
    FilterRecord* record_;
    PreviewBufferFiltered* filtered_ = nullptr;
    PreviewBufferFiltered* secondFiltered_ = nullptr;
    PreviewBufferPS* source_ = nullptr;
    PreviewBufferPS* mask_ = nullptr;
    FilterData* data_ = nullptr;
    FilterThreadManager* manager_;
    int scale_;
    ColourConverter* converter_;
};
