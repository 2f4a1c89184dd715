#pragma once

#include <cstdint>
#include <memory>

class ColourConverterSimple;
class FilterObject;
class FilterThreadManager;
class FoldPanel;
class FullImageBufferSet;
class Navigator;
class Preview;
class PreviewControlPanel;
class RIRFilterObject;
struct FilterRecord;
struct HostCallbacks;

// What the display shows the image in and reads it from: the window's, which outlive the display.
struct ImageDisplayParts
{
    FilterRecord* record = nullptr;
    const HostCallbacks* callbacks = nullptr;
    RIRFilterObject* filter = nullptr;
    ColourConverterSimple* converter = nullptr;
    Preview* preview = nullptr;
    Navigator* navigator = nullptr;
    FoldPanel* navigatorPanel = nullptr;
    PreviewControlPanel* controlPanel = nullptr;
};

// The image the window was built over: the previews were made on its buffer set and its worker,
// which the display takes over.
struct FirstImage
{
    std::unique_ptr<FullImageBufferSet> imageSet;
    std::unique_ptr<FilterThreadManager> worker;
    std::int32_t colourModel = 0;
    bool shown = false;
};

// The current image as the previews show it: the filter told of its size, a whole-image buffer set
// of its own with the worker that computes the previews' blocks, its colour model, the titles, the
// zoom the first image opens with, and the navigator shown as the loupe or as the navigator to suit
// the zoom. Only a window over a filter has one.
class ImageDisplay
{
public:
    ImageDisplay(ImageDisplayParts parts, FirstImage first);
    ~ImageDisplay();
    ImageDisplay(const ImageDisplay&) = delete;
    ImageDisplay& operator=(const ImageDisplay&) = delete;

    // The current image is set up in the previews.
    bool HasImage() const { return hasImage_; }
    std::int32_t ColourModel() const { return colourModel_; }
    FullImageBufferSet& ImageSet() const { return *imageSet_; }
    // Null once stopped, as the window goes.
    FilterThreadManager* Worker() const { return worker_.get(); }
    bool IsWorkerBusy() const;

    // The image the record holds now goes into the filter, the buffers and the previews, and the
    // worker runs on it.
    void SetUpImage();
    // The previews show nothing and the worker waits.
    void ClearImageDisplay();
    // A pick of the loupe's lock point makes no sense on the navigator: it ends.
    void ShowNavigatorAsLoupe(bool loupe);
    // The whole-image set and the previews' blocks are computed again.
    void InvalidatePreviews(bool refresh);
    // The worker renders into the previews' blocks and posts to the window: it ends before they go.
    void StopWorker();

private:
    // The zoom the user chose for new windows, once per window: later images keep the zoom in use.
    void ApplyStartZoom();

    ImageDisplayParts parts_;
    std::unique_ptr<FullImageBufferSet> imageSet_;
    std::unique_ptr<FilterThreadManager> worker_;
    std::int32_t colourModel_;
    bool hasImage_;
    bool zoomDefaultPending_ = true;
};

// The filter object works on the record's image from here on: its size, area and mode.
void TellFilterOfImage(FilterObject& filter, const FilterRecord& record);
// The record holds an image of at least one pixel.
bool RecordHasImage(const FilterRecord* record);
